#pragma once

#include "DataSet.h"

#include <QByteArray>
#include <QString>

#include <functional>

class Tdme;

// The commission invoices head office waits for from the representative, and the
// publishing of the invoice's PDF into its row on the ERP.
class TPublicaNFComissao {
public:
    // The list carries the size of the stored PDF, not its bytes.
    static const QString sqlLista;
    // Only a row still pending and of this representative takes the file.
    static const QString sqlPublica;

    static const int stPendente = 1;
    static const int stPublicada = 2;

    TPublicaNFComissao();

    Query notas;

    // Connects to the ERP when needed and reads the list; false when the connection failed
    // (`erro` says why). Statement errors throw DbError.
    bool ConsultaNFComissaoPendente(Tdme& modulo, int codigoRep, QString& erro);

    // The name check: only the last three letters count, in any case.
    static bool ArquivoPdf(const QString& arquivo);

    // Publishes the file chosen by `escolheArquivo` (empty when cancelled) into the list's
    // record `registro`, showing the outcome; the list is read again afterwards.
    void PublicaNFComissao(Tdme& modulo, int codigoRep, int registro,
                           const std::function<QString()>& escolheArquivo);

    // Green on pale green for a published row.
    static CellColours Cores(const DataSet& ds, int registro);

private:
    void mensagemErro(const QString& texto) const;
};
