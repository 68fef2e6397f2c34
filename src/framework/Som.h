// Playing a sound file of the dock: a WAV through Qt Multimedia, or the
// system beep when the file is missing. A sound never stops the work that
// plays it: any failure is ignored.
#pragma once

#include <QString>
#include <memory>

class QSoundEffect;

namespace doca {

// A sound file of the library's data: the one the setting `ajuste` names
// when given, else `nome` in the data folder (core/DataFiles.h), else "".
QString ArquivoSom(const QString& nome, const QString& ajuste);

class TSom {
public:
    TSom();
    ~TSom();
    TSom(const TSom&) = delete;
    TSom& operator=(const TSom&) = delete;
    // Plays `arquivo`, or beeps when it is empty or missing; whether the file played.
    bool Toca(const QString& arquivo);

private:
    std::unique_ptr<QSoundEffect> efeito_;
};

}  // namespace doca
