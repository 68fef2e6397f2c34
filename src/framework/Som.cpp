/*
 * Resolves the file of a sound and plays it. ArquivoSom lets a non-empty setting win over the data
 * folder, and Toca plays the path it is given through one effect, created on first use and kept by
 * the TSom.
 */
#include "framework/Som.h"

#include <QApplication>
#include <QFileInfo>
#include <QSettings>
#include <QSoundEffect>
#include <QUrl>

#include "core/DataFiles.h"

namespace doca {

QString ArquivoSom(const QString& nome, const QString& ajuste) {
    const QString dado = QSettings().value(ajuste).toString();
    if (!dado.isEmpty()) return dado;
    return DataFile(nome);
}

TSom::TSom() = default;
TSom::~TSom() = default;

bool TSom::Toca(const QString& arquivo) {
    try {
        if (arquivo.isEmpty() || !QFileInfo::exists(arquivo)) {
            QApplication::beep();
            return false;
        }
        // FFmpeg's backend crashes here; take GStreamer unless the user chose.
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "gstreamer");
        if (!efeito_) efeito_ = std::make_unique<QSoundEffect>();
        const QUrl fonte = QUrl::fromLocalFile(arquivo);
        if (efeito_->source() != fonte) efeito_->setSource(fonte);
        efeito_->play();
        // play() returns at once, so true means the sound was started, not that it has finished.
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace doca
