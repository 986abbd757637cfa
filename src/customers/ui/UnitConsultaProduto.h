#pragma once

#include "Consulta.h"
#include "Database.h"
#include "JanelaConsulta.h"
#include "UnitBase.h"

#include <QString>

#include <memory>

namespace Ui {
class TFormConsultaProduto;
}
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
class TFormConsultaProduto : public TFormBase {
    Q_OBJECT
public:
    explicit TFormConsultaProduto(QWidget* parent = nullptr);
    TFormConsultaProduto(Database& db, QWidget* parent = nullptr);
    ~TFormConsultaProduto() override;

    QString origem;
    int cdtabela = 0;  // price list searched

    void registraDestino(const QString& tag, TDestinoConsultaProduto* destino) { m_destinos.registra(tag, destino); }
    void removeDestino(TDestinoConsultaProduto* destino) { m_destinos.remove(destino); }

    void Mostra(QWidget* solicitante);
    QLineEdit* EdConsulta() const;

    void Pesquisa();
    // Space in the grid or "Incluir Produto".
    void SelecionaProduto();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focoMudou(QWidget* antes, QWidget* agora);

    std::unique_ptr<Ui::TFormConsultaProduto> ui;
    Database& m_db;
    TConsulta m_produtos;  // tbProduto
    DestinosConsulta<TDestinoConsultaProduto> m_destinos;
};

extern TFormConsultaProduto* FormConsultaProduto;
