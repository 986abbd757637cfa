#pragma once

#include "DataSet.h"
#include "ItensTemp.h"
#include "Pedido.h"
#include "PrecoItem.h"

struct Sessao;

// Only gift-family products are gifts, in exactly this spelling.
TVerificacao ValidaFamiliaBrinde(const QString& familia);

// Gifts and product exchanges of the order being typed, on the representative's working
// tables (server or memory, as the order chose them). The gift's product and
// price come from the order's loaded context.
class BrindesTrocas {
public:
    BrindesTrocas(EstadoPedido& estado, const Sessao& sessao, PrecoItem& preco, Database& db,
                  TabelasTrabalho& tabelas);
    // On the representative's server tables, kept here.
    BrindesTrocas(EstadoPedido& estado, const Sessao& sessao, PrecoItem& preco, Database& db);

    DataSet& brindes() { return m_tabelas.brindes(); }
    DataSet& trocas() { return m_tabelas.trocas(); }

    // Reopens the working gifts; a bonus order is offered only without them.
    void AtualizaBonificadoPorBrindes();
    void CarregaTempTroca();

    // Entering the gift's name box: refuses a gift already typed, loads and prices the product.
    // Each step is true when it did what it is for.
    bool CarregaBrinde();
    // One unit of the gift product priced as a bonus item.
    double CalculaPrecoBrinde(const TabelaPrecoRow& row, const QString& estado);
    // Leaving the gift's quantity or value: the checks, the working row, the boxes emptied.
    bool GravaBrinde();
    bool ExcluiBrindeDigitado(qint64 id);

    // Leaving the exchange code: the product of the list, codes 1000-1999 only.
    bool CarregaProdutoTroca();
    // Leaving the exchange quantity.
    bool InsereTroca();
    bool ExcluiTroca(qint64 id);

    static const QStringList& motivosTroca();
    static constexpr const char* kMsgDuplicado =
        "Brinde já digitado, impossivel gravar novamente, você pode excluir para gravar novamente!";

private:
    BrindesTrocas(EstadoPedido& estado, const Sessao& sessao, PrecoItem& preco, Database& db,
                  std::unique_ptr<TabelasTrabalho> proprias);
    bool InsereBrinde();
    void LimpaCamposBrinde();

    EstadoPedido& m_e;
    const Sessao& m_s;
    PrecoItem& m_preco;
    Database& m_db;
    TPrecoVenda m_calculo;
    std::unique_ptr<TabelasTrabalho> m_proprias;
    TabelasTrabalho& m_tabelas;
};
