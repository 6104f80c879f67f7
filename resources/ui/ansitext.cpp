/*
 * Converts between the core's ANSI byte strings and Qt text, going through UTF-8 in each
 * direction.
 */
#include "resources/ui/ansitext.h"

#include "platform/text.h"

QString FromAnsi(const std::string& ansi) {
    return QString::fromStdString(platform::AnsiToUtf8(ansi));
}

std::string ToAnsi(const QString& text) {
    return platform::Utf8ToAnsi(text.toStdString());
}
