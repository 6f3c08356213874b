/*
 * Keeps a fixed table of slots, each with a state and up to two NUL-terminated paths, so that
 * leftover files can be undone without locking or allocating. Add claims a free slot, fills it and
 * activates it; the returned Entry frees it on release. UndoAll takes over active slots and
 * renames or removes their files.
 */
#include "common/scratch_files.h"

#include "common/platform_file.h"

#include <algorithm>
#include <utility>

namespace vantrel {

ScratchFiles::Entry::Entry(Entry&& other) noexcept
    : m_owner(std::exchange(other.m_owner, nullptr)), m_slot(other.m_slot) {}

ScratchFiles::Entry& ScratchFiles::Entry::operator=(Entry&& other) noexcept {
    if (this != &other) {
        // The slot held so far must be freed first, or UndoAll would still act on its file.
        Release();
        m_owner = std::exchange(other.m_owner, nullptr);
        m_slot = other.m_slot;
    }
    return *this;
}

void ScratchFiles::Entry::RenameBackWhenUndone() {
    // Without a second name the offset is 0, and undoing would rename the file onto itself instead
    // of removing it.
    if (m_owner != nullptr && m_owner->m_slots[m_slot].renameTargetAt != 0) {
        m_owner->m_slots[m_slot].renameBack.store(true);
    }
}

void ScratchFiles::Entry::Release() {
    if (m_owner != nullptr) {
        std::exchange(m_owner, nullptr)->Forget(m_slot);
    }
}

ScratchFiles::ScratchFiles(std::size_t slots)
    : m_count(slots), m_slots(std::make_unique<Slot[]>(slots)),
      m_paths(std::make_unique_for_overwrite<Char[]>(slots * kMaxPathChars)) {}

ScratchFiles::~ScratchFiles() = default;

ScratchFiles::Entry ScratchFiles::Add(const std::filesystem::path& file, const std::filesystem::path& renameBackOver) {
    const auto name = platform::SystemName(file);
    const auto target = renameBackOver.empty() ? decltype(name)() : platform::SystemName(renameBackOver);
    // Both NULs count even without a target, so a lone name may have at most 4094 characters.
    if (name.size() + 1 + target.size() + 1 > kMaxPathChars) {
        return {};
    }
    for (std::size_t i = 0; i < m_count; ++i) {
        int free = kFree;
        if (!m_slots[i].state.compare_exchange_strong(free, kWriting)) {
            continue;
        }
        // Nobody reads a slot that is not active, so it is written in peace.
        Char* paths = PathsOf(i);
        std::copy(name.begin(), name.end(), paths);
        paths[name.size()] = Char{};
        // A 10-character name puts its NUL at 10 and the target at 11; a real offset is never 0.
        m_slots[i].renameTargetAt = target.empty() ? 0 : name.size() + 1;
        if (!target.empty()) {
            std::copy(target.begin(), target.end(), paths + name.size() + 1);
            paths[name.size() + 1 + target.size()] = Char{};
        }
        m_slots[i].renameBack.store(false);
        // Activating comes last: it publishes the paths and offset written above to UndoAll.
        m_slots[i].state.store(kActive);
        return Entry(this, i);
    }
    return {};
}

void ScratchFiles::Forget(std::size_t slot) {
    // A slot that a hard stop has taken stays taken: the process is on its way out.
    int active = kActive;
    m_slots[slot].state.compare_exchange_strong(active, kFree);
}

void ScratchFiles::UndoAll() noexcept {
    for (std::size_t i = 0; i < m_count; ++i) {
        int active = kActive;
        // Only one caller can win this exchange, so overlapping calls never undo a slot twice.
        if (!m_slots[i].state.compare_exchange_strong(active, kUndone)) {
            continue;
        }
        const Char* paths = PathsOf(i);
        if (m_slots[i].renameBack.load()) {
            platform::RenameNow(paths, paths + m_slots[i].renameTargetAt);
        } else {
            platform::RemoveNow(paths);
        }
    }
}

} // namespace vantrel
