#pragma once

#include "Consulta.h"
#include "Database.h"
#include "JanelaConsulta.h"
#include "UnitBase.h"

#include <QString>

#include <memory>

namespace Ui {
class TFormConsultaCliente;
}
class QLineEdit;

// Where the customer lookup puts the chosen customer.
struct TAlvoConsultaCliente {
    QLineEdit* codigo = nullptr;  // receives `id`
    QLineEdit* nome = nullptr;    // receives `razao_social` (items sold only)
    QWidget* foco = nullptr;      // focused afterwards; the code box when null
};

// A screen that asks the customer lookup for a customer: it registers itself for its tag
// and tells, when a customer is chosen, which of its boxes receive it.
class TDestinoConsultaCliente {
public:
    virtual ~TDestinoConsultaCliente() = default;
    virtual TAlvoConsultaCliente alvoConsultaCliente(const QString& origem) = 0;
};

// Finds one of the representative's customers by part of the company name and hands it
// back to the screen that asked ("Pedido", "Boleto", "ItensVendidos").
class TFormConsultaCliente : public TFormBase {
    Q_OBJECT
public:
    // Works on the main connection (dm) for the logged-in representative (sessao).
    explicit TFormConsultaCliente(QWidget* parent = nullptr);
    TFormConsultaCliente(Database& db, QWidget* parent = nullptr);
    ~TFormConsultaCliente() override;

    // Tag of the asking screen; emptied when a customer is handed back.
    QString origem;

    // The asking screen registers once for its tag and removes itself when it goes away.
    void registraDestino(const QString& tag, TDestinoConsultaCliente* destino) { m_destinos.registra(tag, destino); }
    void removeDestino(TDestinoConsultaCliente* destino) { m_destinos.remove(destino); }

    // Shows the dialog, not modal, on top of the asking screen (also when that screen is
    // itself modal), centred on the desktop.
    void Mostra(QWidget* solicitante);
    QLineEdit* EdConsulta() const;

    void ConsultaClientes();
    // Space in the grid: hands the current row back according to `origem`.
    void DBGrid1KeyDown();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focoMudou(QWidget* antes, QWidget* agora);

    std::unique_ptr<Ui::TFormConsultaCliente> ui;
    Database& m_db;
    TConsulta m_clientes;
    DestinosConsulta<TDestinoConsultaCliente> m_destinos;
};

// Created at program start.
extern TFormConsultaCliente* FormConsultaCliente;
