#pragma once

#include <QString>

#include <stdexcept>

// An error whose text is shown to the user as it stands; the kinds derive from it.
class ErroTexto : public std::runtime_error {
public:
    explicit ErroTexto(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};
