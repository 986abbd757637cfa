#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <stdexcept>

// Input the command cannot use: malformed JSON, an unknown key, a value of the wrong type.
class EntradaInvalida : public std::runtime_error {
public:
    explicit EntradaInvalida(const QString& motivo) : std::runtime_error(motivo.toStdString()) {}
};

// A calculation whose result cannot be printed as a number (it overflowed).
class CalculoInvalido : public std::runtime_error {
public:
    explicit CalculoInvalido(const QString& motivo) : std::runtime_error(motivo.toStdString()) {}
};

// A step the order screen refuses; the reason is the message it shows.
class Recusado : public std::runtime_error {
public:
    explicit Recusado(const QString& motivo) : std::runtime_error(motivo.toStdString()) {}
};

// The pricing commands of vortan-cli: one JSON object in, one JSON object out.
// They throw EntradaInvalida for bad input, CalculoInvalido for a result that is not a
// finite number and DbError when the database fails.
QJsonObject LeObjeto(const QByteArray& json);
QByteArray ComandoPreco(const QJsonObject& entrada);
QByteArray ComandoSt(const QJsonObject& entrada);
QByteArray ComandoFrete(const QJsonObject& entrada);

// "tabela": a representative's price list as the price-list screen generates it, kept in
// memory (the list on his screen is left alone). Answers with the JSON of the list, the
// bytes of its CSV, or the JSON after writing its workbook to `planilha`. Refusals and a
// stopped generation throw EntradaInvalida or CalculoInvalido.
enum class SaidaTabela { Json, Csv, Planilha };
QByteArray ComandoTabela(const QJsonObject& entrada, SaidaTabela saida = SaidaTabela::Json,
                         const QString& planilha = {});

// "pedido": an order typed and saved as on the order screen, on working rows held in memory:
// nothing is written. Answers with the rows the save would write and the total boxes.
// A step the screen refuses throws Recusado.
QByteArray ComandoPedido(const QJsonObject& entrada);
