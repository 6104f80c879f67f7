#pragma once
// Windows-1252 text of the core to and from Qt, for every widget.
#include <QString>
#include <string>

QString FromAnsi(const std::string& ansi);
std::string ToAnsi(const QString& text);
