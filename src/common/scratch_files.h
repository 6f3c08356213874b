#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <memory>

namespace vantrel {

// The files a run has made that no ending of it may leave behind, each with what undoes it: the
// temporary file of a save and the workbook a file under way saved first are removed; the second
// name that a replaced workbook keeps is removed, or renamed back over the new workbook once that
// has taken its place. A hard stop (a second signal, or a stop the run did not answer in time)
// undoes them all from a signal handler, so the entries live in slots fixed when the registry is
// made, hold plain characters and are reached through lock-free atomics only.
//
// A path of more than kMaxPathChars characters, or an entry when every slot is taken, is not
// registered: a hard stop leaves that file (the run's own ending still removes it). Safe from any
// thread.
class ScratchFiles {
public:
    static constexpr std::size_t kMaxPathChars = 4096;
    static constexpr std::size_t kDefaultSlots = 512;

    // One registered file. Releasing it (or destroying it) forgets the file: it is the run's to
    // keep, or it is gone.
    class Entry {
    public:
        Entry() = default;
        Entry(Entry&& other) noexcept;
        Entry& operator=(Entry&& other) noexcept;
        ~Entry() { Release(); }

        // From now on a hard stop renames the file back over the file named when it was added,
        // instead of removing it: the new workbook has taken the earlier one's place.
        void RenameBackWhenUndone();
        void Release();
        bool Registered() const { return m_owner != nullptr; }

    private:
        friend class ScratchFiles;
        Entry(ScratchFiles* owner, std::size_t slot) : m_owner(owner), m_slot(slot) {}
        ScratchFiles* m_owner = nullptr;
        std::size_t m_slot = 0;
    };

    explicit ScratchFiles(std::size_t slots = kDefaultSlots);
    ScratchFiles(const ScratchFiles&) = delete;
    ScratchFiles& operator=(const ScratchFiles&) = delete;
    ~ScratchFiles();

    // Registers file: a hard stop removes it. renameBackOver: the file it is renamed back over
    // once Entry::RenameBackWhenUndone was called; empty for a file that is only ever removed.
    // An unregistered Entry when the paths do not fit or no slot is free.
    Entry Add(const std::filesystem::path& file, const std::filesystem::path& renameBackOver = {});

    // Undoes every registered entry, each once, from any thread or from a signal handler
    // (async-signal-safe: no lock, no allocation). The entries stay taken afterwards, so it is
    // for the way out of the process only.
    void UndoAll() noexcept;

private:
    using Char = std::filesystem::path::value_type;
    enum State : int { kFree, kWriting, kActive, kUndone };
    struct Slot {
        std::atomic<int> state{kFree};
        std::atomic<bool> renameBack{false};
        std::size_t renameTargetAt = 0; // where the second name starts in the slot's characters; 0: none
    };
    static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
                  "a signal handler may only touch lock-free atomics");

    Char* PathsOf(std::size_t slot) const { return m_paths.get() + slot * kMaxPathChars; }
    void Forget(std::size_t slot);

    std::size_t m_count;
    std::unique_ptr<Slot[]> m_slots;
    // kMaxPathChars per slot: the file, NUL, then the file to rename it back over and NUL. Left
    // uninitialised, so that slots never used cost no memory.
    std::unique_ptr<Char[]> m_paths;
};

} // namespace vantrel
