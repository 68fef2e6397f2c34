// Where the library's data files (its sounds) are found: next to the
// library when installed, in the build tree when run from it. No path of
// the machine that built it is compiled in.
#pragma once

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcDocaData)

namespace doca {

// The folder of the data: <prefix>/share/doca beside an installed library
// (<prefix>/lib/<multiarch>/doca), else the nearest share/doca above the
// program or library that holds this code (build/share/doca in the build
// tree). Empty when there is none.
QString DataDir();

// The file `name` of the data folder, "" when it is missing. Tells the
// "doca.data" logging category which file it took (info) or that none was
// found (warning).
QString DataFile(const QString& name);

}  // namespace doca
