/*
 * Runs changes as objects that can be done, undone and done again. TPerformer keeps them in one
 * list split by m_position: operations before it are done, those from it on can be redone. Undo
 * and Redo move that position by one, while Perform first cuts off the redo part. A sequence
 * counts as a single entry and calls its parts without notification, so only the outer operation
 * is told to notify.
 */
#include "foundation/Performer.h"

#include "foundation/Containers.h"

void TObjOperation::Doit(bool)
{
    m_done = true;
}

void TObjOperation::Undoit(bool)
{
    m_done = false;
}

TOpeSequence::~TOpeSequence()
{
    for (auto& part : m_parts)
        part.reset();
}

void TOpeSequence::Add(std::unique_ptr<TObjOperation> operation)
{
    if (operation)
        m_parts.push_back(std::move(operation));
}

TObjOperation* TOpeSequence::GetPart(int index) const
{
    CheckListIndex(index, GetCount());
    return m_parts[index].get();
}

void TOpeSequence::Doit(bool notify)
{
    TObjOperation::Doit(notify);
    size_t done = 0;
    try {
        // done counts the finished parts. If the part at index 2 raises, parts 1 and 0 are undone,
        // and the failing part itself gets no Undoit.
        for (; done < m_parts.size(); ++done)
            m_parts[done]->Doit(false);
    } catch (...) {
        for (size_t i = done; i-- > 0;) {
            try {
                m_parts[i]->Undoit(false);
            } catch (...) {
                // The first error is the one to report.
            }
        }
        TObjOperation::Undoit(notify);
        throw;
    }
}

void TOpeSequence::Undoit(bool notify)
{
    TObjOperation::Undoit(notify);
    for (size_t i = m_parts.size(); i-- > 0;)
        m_parts[i]->Undoit(false);
}

TPerformer::~TPerformer()
{
    Clear();
}

void TPerformer::FreeFrom(int index)
{
    while (GetCount() > index)
        m_operations.pop_back();
}

void TPerformer::Perform(std::unique_ptr<TObjOperation> operation)
{
    if (!operation)
        return;
    // With five operations and position 3, the operations at index 3 and 4 are freed before the
    // new one takes index 3.
    FreeFrom(m_position);
    m_operations.push_back(std::move(operation));
    // The position moves first, so code that Doit notifies already sees CanUndo() true. The
    // handler below takes the step back.
    ++m_position;
    try {
        m_operations.back()->Doit(true);
    } catch (...) {
        --m_position;
        m_operations.pop_back();
        throw;
    }
}

void TPerformer::Undo()
{
    if (!CanUndo())
        throw EListError("List index out of bounds (-1)");
    --m_position;
    try {
        m_operations[m_position]->Undoit(true);
    } catch (...) {
        ++m_position;
        throw;
    }
}

void TPerformer::Redo()
{
    if (!CanRedo())
        throw EListError("List index out of bounds (" + std::to_string(m_position) + ")");
    m_operations[m_position]->Doit(true);
    // Reached only when Doit succeeded, so a failed redo needs no correction of the position.
    ++m_position;
}

TObjOperation* TPerformer::GetDoneOperation(int n) const
{
    // At position 3, n = 0 gives index 2 and n = 2 gives index 0; n = 3 gives -1 and raises.
    const int index = m_position - 1 - n;
    if (n < 0 || index < 0)
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return m_operations[index].get();
}

void TPerformer::Clear()
{
    FreeFrom(0);
    m_position = 0;
    m_modified = 0;
}
