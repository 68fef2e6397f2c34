// Load-time set-up, the three entry points and the library's states.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace doca::plugin {

enum class LibraryState { Loaded, Synchronised, InUse, Finalised };

LibraryState State();

void Initialise();  // runs when the library is loaded
void DBSync(void* handle);
void Ex_F_DevolucaoEntradaFisica(bool modal);
void LibExit();
void Unloading();  // runs when the library is unloaded

// The user's language from the host's parameter text: 1 when missing or not a number.
int LanguageFromParams(const QString& paramsText);

// The local clock, replaceable by tests.
std::function<QDateTime()>& LocalClock();

}  // namespace doca::plugin
