#pragma once
// PlayerErro: the error sound of the standard message box. A WAV file played
// without waiting (through `aplay`), or the system beep when the file is
// missing. Any failure is ignored. Tests replace the output to see which
// happened.

#include <QString>
#include <memory>

namespace kirva::data {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void play(const QString& wavFile) = 0;  // start, do not wait
    virtual void beep() = 0;
};

// The process-wide output; setSoundOutput(nullptr) restores the real one.
SoundOutput& soundOutput();
std::shared_ptr<SoundOutput> setSoundOutput(std::shared_ptr<SoundOutput> output);

class ErrorSound {
public:
    explicit ErrorSound(QString file) : file_(std::move(file)) {}
    const QString& fileName() const { return file_; }
    // Enabled only when the file exists.
    bool enabled() const;
    // Plays the file, or beeps when disabled; never throws.
    void play() const;

private:
    QString file_;
};

}  // namespace kirva::data
