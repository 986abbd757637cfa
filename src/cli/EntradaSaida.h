/*
 * Holds the helpers for command input and output. Campos maps each accepted key to a setter that
 * checks the JSON type and writes a caller's variable. Saida builds an output object from
 * pre-rendered bytes in insertion order, and Coletor captures the messages a calculation shows. A
 * command registers its keys, calls aplica on the input, runs, then fills a Saida that
 * Coletor::resposta closes with the messages. Bound variables are held by reference, so they must
 * outlive the aplica call.
 */
#pragma once

#include "Comandos.h"
#include "EnumNames.h"
#include "Messages.h"
#include "Session.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

// The JSON input and output of the commands, and the messages a calculation shows.
namespace cli {

// The input keys a command accepts, each bound to the field it fills.
class Campos {
public:
    // The setter keeps a reference to destino, so the variable must still exist when aplica runs;
    // an absent key leaves it untouched.
    void inteiro(const char* nome, qint64& destino)
    {
        add(nome, [&destino, nome](const QJsonValue& v) {
            destino = numeroInteiro(nome, v, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
        });
    }
    // This overload range-checks against int, so 3000000000 is refused rather than wrapped.
    void inteiro(const char* nome, int& destino)
    {
        add(nome, [&destino, nome](const QJsonValue& v) {
            destino = int(numeroInteiro(nome, v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        });
    }
    // Any JSON number is accepted, fractions included, but a string such as "1.5" is refused.
    void real(const char* nome, double& destino)
    {
        add(nome, [&destino, nome](const QJsonValue& v) {
            if (!v.isDouble())
                throw EntradaInvalida(QStringLiteral("%1 must be a number").arg(QLatin1String(nome)));
            destino = v.toDouble();
        });
    }
    void texto(const char* nome, QString& destino)
    {
        add(nome, [&destino, nome](const QJsonValue& v) {
            if (!v.isString())
                throw EntradaInvalida(QStringLiteral("%1 must be a string").arg(QLatin1String(nome)));
            destino = v.toString();
        });
    }
    void booleano(const char* nome, bool& destino)
    {
        add(nome, [&destino, nome](const QJsonValue& v) {
            if (!v.isBool())
                throw EntradaInvalida(QStringLiteral("%1 must be true or false").arg(QLatin1String(nome)));
            destino = v.toBool();
        });
    }
    template <class E>
    void enumeracao(const char* nome, E& destino)
    {
        add(nome, [&destino, nome](const QJsonValue& v) {
            // Matching is by name only, so a number is refused even if it equals an enumerator's
            // value.
            const std::optional<E> valor = v.isString() ? enumFromName<E>(v.toString()) : std::nullopt;
            if (!valor) {
                // The error lists every accepted name from EnumNames<E>::names.
                QStringList nomes;
                for (const char* n : EnumNames<E>::names)
                    nomes << QLatin1String(n);
                throw EntradaInvalida(
                    QStringLiteral("%1 must be one of %2").arg(QLatin1String(nome), nomes.join(QStringLiteral(", "))));
            }
            destino = *valor;
        });
    }

    // The loop iterates the input rather than the bindings: each given key must be bound, and
    // bound keys that are absent are simply not applied. The first unknown or ill-typed key stops
    // with EntradaInvalida, possibly after earlier fields were already written.
    void aplica(const QJsonObject& entrada) const
    {
        for (auto it = entrada.begin(); it != entrada.end(); ++it) {
            const auto setter = m_setters.constFind(it.key());
            if (setter == m_setters.constEnd())
                throw EntradaInvalida(QStringLiteral("unknown key %1").arg(it.key()));
            setter.value()(it.value());
        }
    }

private:
    static qint64 numeroInteiro(const char* nome, const QJsonValue& v, qint64 minimo, qint64 maximo)
    {
        const double d = v.toDouble();
        // Beyond 2^53 a JSON number no longer holds every integer.
        constexpr double limite = 9007199254740992.0;
        // For example, 3 and 3.0 pass, 3.5 fails the truncation test, and 1e16 fails the 2^53
        // limit.
        if (!v.isDouble() || std::trunc(d) != d || d < double(minimo) || d > double(maximo) || std::fabs(d) > limite)
            throw EntradaInvalida(QStringLiteral("%1 must be an integer").arg(QLatin1String(nome)));
        return qint64(d);
    }

    void add(const char* nome, std::function<void(const QJsonValue&)> setter)
    {
        // Binding the same name twice keeps only the last setter.
        m_setters.insert(QLatin1String(nome), std::move(setter));
    }

    QHash<QString, std::function<void(const QJsonValue&)>> m_setters;
};

// A JSON object written in the order its keys are added; numbers with 17 significant digits.
class Saida {
public:
    // Seventeen significant digits let a reader recover the exact double, so 0.1 is written as
    // 0.10000000000000001.
    Saida& numero(const QString& k, double v)
    {
        QByteArray texto;
        if (!std::isfinite(v))
            throw CalculoInvalido(QStringLiteral("%1 is not a finite number").arg(k));
        // -0.0 compares equal to 0 and is therefore written as "0" too.
        if (v == 0)
            texto = "0";  // no "-0"
        else
            texto = QByteArray::number(v, 'g', 17);
        return add(k, texto);
    }
    Saida& inteiro(const QString& k, qint64 v) { return add(k, QByteArray::number(v)); }
    Saida& booleano(const QString& k, bool v) { return add(k, v ? "true" : "false"); }
    Saida& texto(const QString& k, const QString& v) { return add(k, textoJson(v)); }
    Saida& textos(const QString& k, const QStringList& v)
    {
        QByteArray out = "[";
        for (qsizetype i = 0; i < v.size(); ++i)
            out += (i ? "," : "") + textoJson(v[i]);
        return add(k, out + "]");
    }
    // The nested object is rendered when added, so later changes to o do not appear in this
    // object.
    Saida& objeto(const QString& k, const Saida& o) { return add(k, o.json()); }
    Saida& objetos(const QString& k, const QList<Saida>& v)
    {
        QByteArray out = "[";
        for (qsizetype i = 0; i < v.size(); ++i)
            out += (i ? "," : "") + v[i].json();
        return add(k, out + "]");
    }

    QByteArray json() const
    {
        QByteArray out = "{";
        for (qsizetype i = 0; i < m_itens.size(); ++i)
            out += (i ? "," : "") + textoJson(m_itens[i].first) + ":" + m_itens[i].second;
        return out + "}";
    }

private:
    static QByteArray textoJson(const QString& s)
    {
        // Serializing a one-element array and stripping its brackets yields the quoted, escaped
        // string: a"b becomes "a\"b".
        const QByteArray array = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
        return array.mid(1, array.size() - 2);
    }
    Saida& add(const QString& k, const QByteArray& v)
    {
        m_itens.append({k, v});
        return *this;
    }

    QList<QPair<QString, QByteArray>> m_itens;
};

// Keeps the texts of the messages the calculation shows.
class Coletor final : public MessageSink {
public:
    // The collector installs itself as the message sink and restores the previous sink on
    // destruction, so nested collectors must be destroyed in reverse order.
    Coletor() : m_anterior(messageSink()) { setMessageSink(this); }
    ~Coletor() override { setMessageSink(m_anterior); }
    void show(const QString&, const QString& text, MsgIcon) override { textos << text; }
    bool ask(const QString&, const QString& text, MsgDefault) override
    {
        textos << text;
        // Every question is answered no, and its text is kept like any other message.
        return false;
    }

    // Every answer ends with the messages shown; an aborted calculation answers with nothing else.
    QByteArray resposta(Saida saida, bool abortado = false) const
    {
        // saida is a copy, so the caller's object is unchanged; Mensagens and Abortado are always
        // the last two keys.
        return saida.textos(QStringLiteral("Mensagens"), textos).booleano(QStringLiteral("Abortado"), abortado).json();
    }

    // The field is public so commands can read the texts directly, as ComandoTabela does when it
    // joins them into an error reason.
    QStringList textos;

private:
    MessageSink* m_anterior;
};

// The session of representative `codigoRep` as the login loads it, on the order database
// (opened here); unknown or inactive: refused as input. `comTransportadora` reads whether
// the representative has a carrier.
Sessao SessaoDoRepresentante(qint64 codigoRep, bool comTransportadora);

}  // namespace cli
