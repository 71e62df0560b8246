#include "transfer/TConflictPolicy.h"

TConflictAnswer TConflictPolicy::Decide(bool overwriteAllowed, const std::function<TConflictAnswer(bool &)> &ask)
{
    if (m_forAll && (overwriteAllowed || *m_forAll != TConflictAnswer::Overwrite))
        return *m_forAll;
    bool forAll = false;
    TConflictAnswer answer = ask(forAll);
    // An answer that cannot apply here is taken as the safe one.
    if (!overwriteAllowed && answer == TConflictAnswer::Overwrite)
        answer = TConflictAnswer::Skip;
    if (forAll)
        m_forAll = answer;
    return answer;
}
