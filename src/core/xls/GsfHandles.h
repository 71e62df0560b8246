#pragma once

// Owner for the container library's objects; included from this part's sources only, so
// its headers stay out of the rest of the core.

#include <gsf/gsf.h>

#include <memory>

struct TGObjectUnref
{
    void operator()(gpointer Object) const
    {
        if (Object)
            g_object_unref(Object);
    }
};
template <typename T>
using TGObject = std::unique_ptr<T, TGObjectUnref>;
