#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

namespace {
// The offscreen platform warns about window hints it cannot honour; keep
// test output to what matters.
QtMessageHandler previous = nullptr;
void quiet(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints")) ||
        message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    if (previous) previous(type, context, message);
}
}  // namespace

int main(int argc, char** argv) {
    previous = qInstallMessageHandler(quiet);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
