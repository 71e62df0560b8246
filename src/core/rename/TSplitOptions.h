#pragma once

// How a file name is cut into fields and normalised: the six choices of the wizard's
// first step.
struct TSplitOptions
{
    bool UnderScore = true;    // cut at "_"
    bool Hyphen = false;       // cut at "-"
    bool Ten = false;          // cut at the middle dot "・" (U+30FB)
    bool ZenHanBorder = false; // cut where the width (full/half) changes
    bool KanaNormalize = true; // kana to full width, letters and digits to half width
    bool ToUpper = false;      // with KanaNormalize: letters to capitals

    bool operator==(const TSplitOptions &) const = default;
};
