#pragma once

#include "JanelaConsulta.h"

#include <QString>

class QLineEdit;

// Where the product lookup puts the chosen product code.
struct TAlvoConsultaProduto {
    QLineEdit* codigo = nullptr;  // receives `CODIGO`
    QWidget* foco = nullptr;      // focused afterwards; the code box when null
};

// A screen that asks the product lookup for a product ("Itens", "Brinde", "Troca").
class TDestinoConsultaProduto {
public:
    virtual ~TDestinoConsultaProduto() = default;
    virtual TAlvoConsultaProduto alvoConsultaProduto(const QString& origem) = 0;
};

// Searches the products of one price list and hands the chosen code back to the box
// that asked for it.
class TFormConsultaProduto : public JanelaConsulta {
    Q_OBJECT
public:
    explicit TFormConsultaProduto(Database& db, QWidget* parent = nullptr);

    int cdtabela = 0;  // price list searched

    void registraDestino(const QString& tag, TDestinoConsultaProduto* destino) { m_destinos.registra(tag, destino); }
    void removeDestino(TDestinoConsultaProduto* destino) { m_destinos.remove(destino); }

    void Pesquisa();
    // Space in the grid or "Incluir Produto".
    void SelecionaProduto();

private:
    void pesquisa() override { Pesquisa(); }
    void escolhe() override { SelecionaProduto(); }

    DestinosConsulta<TDestinoConsultaProduto> m_destinos;
};

extern TFormConsultaProduto* FormConsultaProduto;
