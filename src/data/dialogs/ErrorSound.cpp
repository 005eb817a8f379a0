/*
 * Plays the error sound through one replaceable output, which the whole process shares through a
 * static pointer. ErrorSound looks for its file at each call and hands the output either that file
 * or a beep.
 */
#include "data/dialogs/ErrorSound.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>

namespace kirva::data {

namespace {

class SystemSound : public SoundOutput {
public:
    void play(const QString& wavFile) override { QProcess::startDetached("aplay", {"-q", wavFile}); }
    void beep() override { QApplication::beep(); }
};

std::shared_ptr<SoundOutput>& current() {
    static std::shared_ptr<SoundOutput> output = std::make_shared<SystemSound>();
    return output;
}

}  // namespace

SoundOutput& soundOutput() { return *current(); }

std::shared_ptr<SoundOutput> setSoundOutput(std::shared_ptr<SoundOutput> output) {
    std::shared_ptr<SoundOutput> previous = current();
    // Null installs a fresh SystemSound, so the shared pointer is not left empty and soundOutput()
    // can dereference it without a check.
    current() = output ? std::move(output) : std::make_shared<SystemSound>();
    return previous;
}

bool ErrorSound::enabled() const { return !file_.isEmpty() && QFileInfo(file_).isFile(); }

void ErrorSound::play() const {
    try {
        if (enabled())
            soundOutput().play(file_);
        else
            soundOutput().beep();
    } catch (...) {
        // A sound that cannot play must not hide the message it goes with.
    }
}

}  // namespace kirva::data
