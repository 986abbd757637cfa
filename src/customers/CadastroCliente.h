#pragma once

#include "Clientes.h"
#include "Database.h"
#include "Verificacao.h"

#include <QList>
#include <QPair>
#include <QString>

class TRelatorioImpresso;

// The outcome of one check: the message and the objectName of the control to focus
// (empty: none). Both empty when the check passes.

// The customer being entered on the new-customer screen.
struct FichaClienteNovo : Clientes::NovoCliente {
    int idEstado = 0;   // the chosen state; 0 = none
    QString municipio;  // the municipality's name as shown
};

// A save check that a text of the customer was typed.
struct VerificaDigitado {
    QString FichaClienteNovo::*campo;
    const char* mensagem;
    const char* controle;
    TVerificacao operator()(const FichaClienteNovo& f) const;
};

namespace VerificaClienteNovo {
extern const VerificaDigitado CnpjDigitado;
extern const VerificaDigitado InscricaoDigitada;
extern const VerificaDigitado RazaoSocialDigitada;
extern const VerificaDigitado FantasiaDigitada;
extern const VerificaDigitado EnderecoDigitado;
extern const VerificaDigitado NumeroDigitado;
extern const VerificaDigitado BairroDigitado;
extern const VerificaDigitado MunicipioSelecionado;
extern const VerificaDigitado FoneDigitado;
extern const VerificaDigitado ContatoDigitado;
extern const VerificaDigitado EmailDigitado;
extern const VerificaDigitado EmailNFeDigitado;
}  // namespace VerificaClienteNovo

// The new-customer registration without its screen: the checks of the entry boxes, the
// save checks in the order a save runs them, and the operations on the tables. The
// operations show their own message on failure and return false.
class CadastroClienteNovo {
public:
    CadastroClienteNovo(Database& db, int codigoRep) : m_db(db), m_codigoRep(codigoRep) {}

    // ---- checks of the boxes on exit (an empty box passes)
    static TVerificacao TamanhoCep(const QString& cep);
    static TVerificacao TamanhoFone(const QString& fone);
    static TVerificacao TamanhoCelular(const QString& celular);
    static TVerificacao TamanhoFax(const QString& fax);
    // The CNPJ (or CPF) is not registered yet.
    TVerificacao CnpjNovo(const QString& cnpj) const;
    // Above 11 digits a CNPJ's check digits must hold.
    static TVerificacao CnpjAprovado(const QString& cnpj);

    // ---- save checks (the typed ones are VerificaDigitado below)
    static TVerificacao CepValido(const FichaClienteNovo& f);
    static TVerificacao EstadoSelecionado(const FichaClienteNovo& f);
    static TVerificacao MunicipioCarregado(const FichaClienteNovo& f);
    // All of them in order; the first that fails, or a pass.
    static TVerificacao VerificaGravacao(const FichaClienteNovo& f);

    // ---- tables
    // States as (id, abbreviation), by abbreviation.
    QList<QPair<int, QString>> Estados() const;
    // Inserts the customer for the representative; a CNPJ already registered or another
    // database error is shown.
    bool Grava(FichaClienteNovo f) const;
    bool Exclui(qint64 id) const;
    // The representative's established customers into the report.
    void CarregaRelatorio(TRelatorioImpresso& relatorio) const;
    // The same customers as a spreadsheet at `arquivo` (empty: a new temporary file),
    // opened afterwards; a failure is shown.
    bool Exporta(const QString& arquivo) const;

private:
    Database& m_db;
    int m_codigoRep;
};
