#pragma once

#include <functional>
#include <optional>

// What to do with an item whose name is already taken in the target folder.
enum class TConflictAnswer
{
    Overwrite, // files are replaced; folders are merged, their items asked about one by one
    Skip,
    Rename,    // the item takes a free numbered name beside the one taken
    Cancel,    // the rest of the work is not done
};

// The answers of one paste or drop: the user is asked about each conflict until an answer
// is given "for all", which then stands for every later conflict.
class TConflictPolicy
{
public:
    // `ask` shows the question and sets its argument when the answer is to stand for all.
    // `overwriteAllowed` is false where nothing may be replaced (links): a standing
    // Overwrite then asks again.
    TConflictAnswer Decide(bool overwriteAllowed, const std::function<TConflictAnswer(bool &forAll)> &ask);

private:
    std::optional<TConflictAnswer> m_forAll;
};
