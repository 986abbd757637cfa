#pragma once

#include "JanelaConsulta.h"

#include <QString>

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
class TFormConsultaCliente : public JanelaConsulta {
    Q_OBJECT
public:
    // Searches for the logged-in representative (sessao).
    explicit TFormConsultaCliente(Database& db, QWidget* parent = nullptr);

    // The asking screen registers once for its tag and removes itself when it goes away.
    void registraDestino(const QString& tag, TDestinoConsultaCliente* destino) { m_destinos.registra(tag, destino); }
    void removeDestino(TDestinoConsultaCliente* destino) { m_destinos.remove(destino); }

    void ConsultaClientes();
    // Space in the grid: hands the current row back according to `origem`.
    void DBGrid1KeyDown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pesquisa() override { ConsultaClientes(); }
    void escolhe() override { DBGrid1KeyDown(); }

    DestinosConsulta<TDestinoConsultaCliente> m_destinos;
};

// Created at program start.
extern TFormConsultaCliente* FormConsultaCliente;
