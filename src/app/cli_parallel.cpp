/*
 * Keeps the messages of files converted at the same time apart and in list order. Begin gives a
 * file its own front end, whose error stream ends in a HeldText; the text stays there until
 * Completed writes it out, or until AwaitTurn opens the stream because the file must use the
 * terminal. Turn and Stopping wake the threads waiting in AwaitTurn. The mutex guards m_turn and
 * m_stopping, while each call on m_files touches just the slot of its own index.
 */
#include "app/cli_parallel.h"

#include <ostream>
#include <sstream>
#include <streambuf>
#include <utility>

namespace vantrel::cli {

namespace {

// What one file prints: held until the file's turn, then passed on as it comes.
class HeldText final : public std::streambuf {
public:
    explicit HeldText(std::ostream& target) : m_target(target) {}

    // Shows what is held; from now on everything passes straight on.
    void PassOn() {
        // The held text goes out first, so that what is printed next cannot overtake it.
        m_target << m_held << std::flush;
        m_held.clear();
        m_passing = true;
    }
    bool Passing() const { return m_passing; }
    const std::string& Held() const { return m_held; }

protected:
    // No put area is set, so single characters arrive here one by one. The result must differ from
    // eof, or the stream would count the write as failed.
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            const char ch = traits_type::to_char_type(c);
            xsputn(&ch, 1);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        if (m_passing)
            m_target.write(text, count);
        else
            m_held.append(text, static_cast<std::size_t>(count));
        return count;
    }
    // A flush while holding does nothing; the text must not appear before its turn.
    int sync() override {
        if (m_passing)
            m_target.flush();
        return 0;
    }

private:
    std::ostream& m_target;
    std::string m_held;
    bool m_passing = false;
};

} // namespace

struct ParallelMessages::FileOutput {
    FileOutput(CliStreams& streams, ProgressDisplay display, OverwriteAnswer overwrite, FileInMessages fileInMessages)
        : held(streams.err),
          err(&held), fileStreams{streams.in, out, err, streams.inIsTerminal, false, streams.awaitAnswer},
          frontend(fileStreams, display, overwrite, fileInMessages) {}

    // The order of these members matters: err is built on held, fileStreams refers to out and err,
    // and frontend is built on fileStreams. Members are constructed in this order and destroyed in
    // reverse.
    HeldText held;
    std::ostream err;
    std::ostringstream out; // a conversion prints nothing on standard output
    CliStreams fileStreams;
    CliFrontend frontend;
};

ParallelMessages::ParallelMessages(CliStreams& streams, CliFrontend& main, ProgressDisplay display,
                                   OverwriteAnswer overwrite, FileInMessages fileInMessages)
    : m_streams(streams), m_main(main),
      m_display(display == ProgressDisplay::StatusLines ? ProgressDisplay::StatusLines : ProgressDisplay::None),
      m_overwrite(overwrite), m_fileInMessages(fileInMessages) {}

// Defined here because destroying the unique_ptrs needs the complete FileOutput, which the header
// only declares.
ParallelMessages::~ParallelMessages() = default;

// The returned front end belongs to the slot and ends with Completed or Discarded. An index
// outside the array throws from at().
Frontend& ParallelMessages::Begin(std::int32_t index, const RunState& state) {
    auto& slot = m_files.at(static_cast<std::size_t>(index));
    slot = std::make_unique<FileOutput>(m_streams, m_display, m_overwrite, m_fileInMessages);
    slot->frontend.SetRunState(state);
    slot->frontend.SetTerminalTurn([this, index] { return AwaitTurn(index); });
    return slot->frontend;
}

void ParallelMessages::Turn(std::int32_t index) {
    // The files' own steps are not drawn: the bar names the file whose turn it is.
    m_main.RedrawProgress();
    std::lock_guard lock(m_mutex);
    m_turn = index;
    // All are woken, since several files may wait, each for a different index; waking one could
    // pick the wrong one.
    m_turnChanged.notify_all();
}

bool ParallelMessages::AwaitTurn(std::int32_t index) {
    std::unique_lock lock(m_mutex);
    m_turnChanged.wait(lock, [&] { return m_turn == index || m_stopping; });
    // A file whose turn has come goes on even when the batch is stopping; with m_turn at 2, a stop
    // sends file 3 away.
    if (m_turn != index)
        return false;
    // The run's thread waits for this file now, so the terminal is this file's alone.
    FileOutput& file = *m_files.at(static_cast<std::size_t>(index));
    // False from the file's second question on, as its text already passes straight through.
    if (!file.held.Passing()) {
        m_main.EndProgressLine();
        file.held.PassOn();
    }
    return true;
}

void ParallelMessages::Stopping() {
    std::lock_guard lock(m_mutex);
    // Stays set, so a file that asks later does not block either.
    m_stopping = true;
    m_turnChanged.notify_all();
}

void ParallelMessages::Completed(std::int32_t index, RunOutcome /*outcome*/) {
    auto& slot = m_files.at(static_cast<std::size_t>(index));
    // Nothing was begun for this index, or its output was already given up.
    if (!slot)
        return;
    // The bar's line is ended only if there is something to show.
    if (!slot->held.Passing() && !slot->held.Held().empty()) {
        m_main.EndProgressLine();
        m_streams.err << slot->held.Held() << std::flush;
    }
    // Both must be taken before the reset below destroys the front end that holds them.
    m_main.PassRefusedOutput(slot->frontend.TakeRefusedOutput());
    m_main.PassLastError(slot->frontend.TakeLastError());
    slot.reset();
}

void ParallelMessages::Discarded(std::int32_t index) {
    // Whatever the file had held is dropped unshown.
    m_files.at(static_cast<std::size_t>(index)).reset();
}

} // namespace vantrel::cli
