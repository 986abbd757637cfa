#pragma once

#include "Database.h"
#include "Session.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

// The login's reads on the main connection, without its dialog.
class TLogin {
public:
    explicit TLogin(Database& db) : m_db(db) {}

    // Rows of `representante` with this e-mail (ignoring case; the text is a value, never
    // a pattern) and this password hash. The rows hold every column but `senha`.
    QList<QSqlRecord> Representantes(const QString& email, const QString& hashSenha) const;

    // The representative's row (without `senha`); an empty record when there is none.
    QSqlRecord Representante(qint64 id) const;

    struct TVersaoPublicada {
        QString versao;
        QString sha256;
    };
    // The desktop version head office publishes; a failed read is tried once more.
    TVersaoPublicada VersaoPublicada() const;

    // Whether the representative has a carrier of his own (customer-paid freight allowed).
    bool TemTransportadora(int idRepresentante) const;

    // The active representative with the lowest id; an empty record when there is none.
    QSqlRecord PrimeiroRepresentanteAtivo() const;

    // Fills the session from the representative's row, as the login does; `transportadora`
    // is TemTransportadora's answer.
    static void CarregaSessao(Sessao& s, const QSqlRecord& rep, bool transportadora);

private:
    Database& m_db;
};
