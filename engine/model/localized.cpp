/*
 * Looks engine texts up in Qt's "Engine" translation context; an untranslated text comes back in
 * English.
 */
#include "engine/model/localized.h"

#include <QCoreApplication>

std::string Localized(const char* text) { return QCoreApplication::translate("Engine", text).toStdString(); }
