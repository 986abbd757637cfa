#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class PaginaDadosPedido;
class PaginaItensPedido;
}

// The header page of the order screen ("Dados do Cliente").
class PaginaDadosPedido : public QWidget {
    Q_OBJECT
public:
    explicit PaginaDadosPedido(QWidget* parent = nullptr);
    ~PaginaDadosPedido() override;
    std::unique_ptr<Ui::PaginaDadosPedido> ui;
};

// The items page of the order screen ("Itens do Pedido").
class PaginaItensPedido : public QWidget {
    Q_OBJECT
public:
    explicit PaginaItensPedido(QWidget* parent = nullptr);
    ~PaginaItensPedido() override;
    std::unique_ptr<Ui::PaginaItensPedido> ui;
};
