#include "core/DataFiles.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

Q_LOGGING_CATEGORY(lcDocaData, "doca.data", QtWarningMsg)

// The install layout, relative: set by the build for this file only.
#ifndef DOCA_PLUGIN_INSTALL_DIR
#define DOCA_PLUGIN_INSTALL_DIR "lib/doca"
#endif
#ifndef DOCA_DATA_FROM_PLUGIN_DIR
#define DOCA_DATA_FROM_PLUGIN_DIR "../../share/doca"
#endif

namespace doca {

namespace {

// The folder of the module (libdoca.so, or the program a layer is linked
// into) that holds this code.
QString moduleDir() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&DataDir), &info) && info.dli_fname && *info.dli_fname) {
        const QFileInfo module(QString::fromLocal8Bit(info.dli_fname));
        if (module.exists()) return module.canonicalPath();
    }
    // The main program may be named without its folder.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return {};
}

QString findDataDir() {
    const QString dir = moduleDir();
    if (dir.isEmpty()) return {};
    // Installed: the plug-in's own folder under the library directory.
    if (dir.endsWith(QStringLiteral("/" DOCA_PLUGIN_INSTALL_DIR))) {
        const QString data = QDir(dir).filePath(QStringLiteral(DOCA_DATA_FROM_PLUGIN_DIR));
        if (QFileInfo(data).isDir()) return QDir::cleanPath(data);
    }
    // A build tree: the build copies share/ to its top.
    QDir up(dir);
    for (int level = 0; level < 5; ++level) {
        if (QFileInfo(up.filePath(QStringLiteral("share/doca"))).isDir())
            return QDir::cleanPath(up.filePath(QStringLiteral("share/doca")));
        if (!up.cdUp()) break;
    }
    return {};
}

}  // namespace

QString DataDir() {
    static const QString dir = findDataDir();
    return dir;
}

QString DataFile(const QString& name) {
    const QString dir = DataDir();
    const QString file = dir.isEmpty() ? QString() : QDir(dir).filePath(name);
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        qCInfo(lcDocaData, "%s: %s", qPrintable(name), qPrintable(file));
        return file;
    }
    qCWarning(lcDocaData, "%s not found (data folder: %s)", qPrintable(name),
              dir.isEmpty() ? "none" : qPrintable(dir));
    return {};
}

}  // namespace doca
