#pragma once

#include <QIcon>

// The pictures of the toolbar buttons, numbered as the actions use them: the icon
// theme's picture of the standard name, else the one shipped with the program.
namespace ToolBarImages {

constexpr int Count = 20;

QIcon Picture(int Index);

} // namespace ToolBarImages
