#pragma once

// Counters of the latest folder walk, written by the walk and read by the main window.
class QorSearchResult
{
public:
    int MaxFolderIndex() const { return FMaxFolderIndex; }
    int MaxFieldIndex() const { return FMaxFieldIndex; }
    int FoundCount() const { return FFoundCount; }
    int ScannedFolderCount() const { return FScannedFolderCount; }

    void SetMaxFolderIndex(int Value) { FMaxFolderIndex = Value; }
    void SetMaxFieldIndex(int Value) { FMaxFieldIndex = Value; }
    void SetFoundCount(int Value) { FFoundCount = Value; }
    void SetScannedFolderCount(int Value) { FScannedFolderCount = Value; }

private:
    int FMaxFolderIndex = 0;
    int FMaxFieldIndex = 0;
    int FFoundCount = 0;
    int FScannedFolderCount = 0;
};
