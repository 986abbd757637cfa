-- Old system's back-office database ("caixa"), kept for the billing of 2022-2023 and the
-- records carried over from then. Objects are created in the current database.
-- Money, percentages and quantities are DOUBLE: the client formats them as reals.
SET NAMES utf8mb4;

-- Customers: `codigo` is the old key, `id` the same number as seen by the order database.
CREATE TABLE cliente (
  id INT NOT NULL,
  codigo INT NOT NULL,
  nome VARCHAR(40) NOT NULL,
  razao_social VARCHAR(60) NOT NULL,
  nome_fantasia VARCHAR(40) NULL,
  cnpj VARCHAR(18) NULL,
  codigo_representante INT NOT NULL,
  ENDERECO VARCHAR(60) NULL,
  CIDADE VARCHAR(40) NULL,
  ESTADO CHAR(2) NULL,
  creditomaximo DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  UNIQUE KEY ux_cliente_codigo (codigo),
  KEY ix_cliente_rep (codigo_representante)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Payment terms.
CREATE TABLE forpag (
  codigo INT NOT NULL,
  descri VARCHAR(30) NOT NULL,
  parcelas INT NOT NULL DEFAULT 1,
  PRIMARY KEY (codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Fiscal operations; calcula_faturamento = 1 when the operation counts as billing.
CREATE TABLE cfo (
  codigo INT NOT NULL,
  cfo VARCHAR(5) NOT NULL,
  descricao VARCHAR(40) NOT NULL,
  tipocfo CHAR(1) NOT NULL,
  calcula_faturamento TINYINT NOT NULL DEFAULT 1,
  PRIMARY KEY (codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE transportadora (
  codigo INT NOT NULL,
  nome VARCHAR(40) NOT NULL,
  PRIMARY KEY (codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE grupo_produtos (
  CODIGO INT NOT NULL,
  PRODUTO VARCHAR(40) NOT NULL,
  PRIMARY KEY (CODIGO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Products; product codes equal those of the order database.
CREATE TABLE produtos (
  codigo INT NOT NULL,
  produto VARCHAR(50) NOT NULL,
  unidade VARCHAR(3) NOT NULL DEFAULT 'CX',
  grupo INT NOT NULL,
  ativo CHAR(1) NOT NULL DEFAULT 'S',
  PRIMARY KEY (codigo),
  KEY ix_produtos_grupo (grupo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Stock per company: quantity on hand and quantity reserved for orders being invoiced.
CREATE TABLE estoque (
  codigo_empresa INT NOT NULL,
  codprod INT NOT NULL,
  quantidade DOUBLE NOT NULL DEFAULT 0,
  reservado DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (codigo_empresa, codprod)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Invoice headers. tipocfo: 'S' sale, 'E' entry (returns), 'N' neutral (bonus, shipments).
-- nf_cancelada: 'S' cancelled, 'N' valid. banco: 1 cheque, 2 boleto.
CREATE TABLE fatcab (
  cod INT NOT NULL AUTO_INCREMENT,
  codigo_empresa INT NOT NULL DEFAULT 1,
  DATA DATE NOT NULL,
  NF INT NOT NULL,
  SERIE INT NOT NULL DEFAULT 1,
  CODCLI INT NOT NULL,
  codrep INT NOT NULL,
  ESTADO CHAR(2) NULL,
  chavecfo INT NOT NULL,
  CFO VARCHAR(5) NULL,
  tipocfo CHAR(1) NOT NULL DEFAULT 'S',
  dias INT NOT NULL,
  codtransp INT NOT NULL,
  banco TINYINT NOT NULL DEFAULT 2,
  VALORMER DOUBLE NOT NULL DEFAULT 0,
  DESCONTO DOUBLE NOT NULL DEFAULT 0,
  VALORNOTA DOUBLE NOT NULL DEFAULT 0,
  COMREP DOUBLE NOT NULL DEFAULT 0,
  percom DOUBLE NOT NULL DEFAULT 0,
  obsdestinatario TEXT NULL,
  nf_cancelada CHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY (cod),
  UNIQUE KEY ux_fatcab_nf (codigo_empresa, SERIE, NF),
  KEY ix_fatcab_rep_data (codrep, DATA),
  KEY ix_fatcab_cli_data (CODCLI, DATA)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Invoice items, keyed by invoice number and series.
CREATE TABLE fatpro (
  id INT NOT NULL AUTO_INCREMENT,
  nf INT NOT NULL,
  serie INT NOT NULL DEFAULT 1,
  codprod INT NOT NULL,
  produto VARCHAR(50) NOT NULL,
  unidade VARCHAR(3) NOT NULL DEFAULT 'CX',
  quant DOUBLE NOT NULL DEFAULT 0,
  unit DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  KEY ix_fatpro_nf (nf, serie)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Bank slips and other receivables. TIPO_BAIXA: 'A' open, 'B' paid at the bank,
-- 'M' settled by hand. carteira: '1' cash, '2' and '3' bank portfolios.
CREATE TABLE boleto (
  id INT NOT NULL AUTO_INCREMENT,
  codigo_empresa INT NOT NULL DEFAULT 1,
  DATA DATE NOT NULL,
  venc DATE NOT NULL,
  codcli INT NOT NULL,
  codrep INT NOT NULL,
  NF INT NOT NULL,
  PARCELA INT NOT NULL,
  VALOR DOUBLE NOT NULL,
  liquido DOUBLE NOT NULL,
  valor_recebido DOUBLE NOT NULL DEFAULT 0,
  datapag DATE NULL,
  TIPO_BAIXA CHAR(1) NOT NULL DEFAULT 'A',
  carteira CHAR(1) NOT NULL DEFAULT '2',
  PRIMARY KEY (id),
  KEY ix_boleto_rep (codrep, TIPO_BAIXA, venc),
  KEY ix_boleto_cli (codcli)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Commissions still open; lib_pag: 'S' released for payment.
CREATE TABLE comi1 (
  id INT NOT NULL AUTO_INCREMENT,
  codigo_empresa INT NOT NULL DEFAULT 1,
  doc INT NOT NULL,
  serie INT NOT NULL DEFAULT 1,
  codcli INT NOT NULL,
  CLIENTE VARCHAR(40) NOT NULL,
  parc INT NOT NULL,
  valornf DOUBLE NOT NULL,
  porc DOUBLE NOT NULL,
  valorcom DOUBLE NOT NULL,
  venc DATE NOT NULL,
  lib_pag CHAR(1) NOT NULL DEFAULT 'N',
  codrep INT NOT NULL,
  PRIMARY KEY (id),
  KEY ix_comi1_rep (codrep, codcli)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Commissions paid.
CREATE TABLE comipago (
  id INT NOT NULL AUTO_INCREMENT,
  codigo_empresa INT NOT NULL DEFAULT 1,
  doc INT NOT NULL,
  serie INT NOT NULL DEFAULT 1,
  codcli INT NOT NULL,
  CLIENTE VARCHAR(40) NOT NULL,
  parc INT NOT NULL,
  valornf DOUBLE NOT NULL,
  porc DOUBLE NOT NULL,
  valorcom DOUBLE NOT NULL,
  venc DATE NOT NULL,
  datapag DATE NOT NULL,
  codrep INT NOT NULL,
  PRIMARY KEY (id),
  KEY ix_comipago_rep (codrep, datapag)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Order headers waiting for invoicing. codigo_travamento > 0: held by credit control
-- (the code of the user who held it); consulta_credito: the order's own credit-check code.
CREATE TABLE pedcab (
  PEDIDO INT NOT NULL,
  DATA DATE NOT NULL,
  codcli INT NOT NULL,
  codrep INT NOT NULL,
  valornota DOUBLE NOT NULL DEFAULT 0,
  valbol DOUBLE NOT NULL DEFAULT 0,
  media_atrazo DOUBLE NOT NULL DEFAULT 0,
  codigo_travamento INT NOT NULL DEFAULT 0,
  consulta_credito CHAR(1) NOT NULL DEFAULT 'S',
  obsPedidoTravado TEXT NULL,
  PRIMARY KEY (PEDIDO),
  KEY ix_pedcab_rep (codrep)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE log_liberacao_pedido_trancado (
  id INT NOT NULL AUTO_INCREMENT,
  pedido INT NOT NULL,
  data DATETIME NOT NULL,
  usuario VARCHAR(30) NOT NULL,
  acao VARCHAR(60) NULL,
  PRIMARY KEY (id),
  KEY ix_log_liberacao_pedido (pedido)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ================================================================ views

-- Commission instalments in the shape of the ERP's `Comissao`, so that the invoice
-- commission lookup also answers for old invoices. Status 2 = paid.
CREATE VIEW Comissao AS
SELECT c.doc AS nf, c.serie AS Serie, c.parc AS Parcela, c.venc AS Vencimento,
       c.valornf AS ValorParcela, c.porc AS Aliquota, c.valorcom AS ValorComissao,
       0 AS Status, CAST(NULL AS DATE) AS DataPagamento,
       CASE WHEN c.lib_pag = 'S' THEN 1 ELSE 0 END AS Liberada,
       c.codcli AS fk_Pessoa_id, c.codrep AS fk_Representante_id, c.codigo_empresa AS fk_Filial_id
FROM comi1 c
UNION ALL
SELECT p.doc, p.serie, p.parc, p.venc, p.valornf, p.porc, p.valorcom,
       2, p.datapag, 1, p.codcli, p.codrep, p.codigo_empresa
FROM comipago p;

-- Items sold, signed by the operation (entries negative); cancelled invoices left out.
CREATE VIEW vVortanFaturamentoItens AS
SELECT a.cod AS IdFaturamento,
       a.DATA,
       a.NF,
       a.SERIE AS Serie,
       a.CODCLI AS IdCliente,
       c.nome AS Cliente,
       a.codrep AS IdRep,
       a.tipocfo AS Tipo,
       i.codprod AS IdProduto,
       i.produto AS Produto,
       i.unidade AS Unidade,
       p.grupo AS IdGrupo,
       g.PRODUTO AS Grupo,
       CASE WHEN a.tipocfo = 'E' THEN -i.quant ELSE i.quant END AS Quantidade,
       i.unit AS VlUnitario,
       CASE WHEN a.tipocfo = 'E' THEN -i.quant ELSE i.quant END * i.unit AS VlTotal
FROM fatcab a
INNER JOIN fatpro i ON i.nf = a.NF AND i.serie = a.SERIE
INNER JOIN cliente c ON c.codigo = a.CODCLI
INNER JOIN produtos p ON p.codigo = i.codprod
INNER JOIN grupo_produtos g ON g.CODIGO = p.grupo
WHERE a.nf_cancelada <> 'S';

-- Gift stock of the head office: on hand less reserved, active gifts only (group 9).
CREATE VIEW vVortanSaldoEstoqueBrindes AS
SELECT p.codigo AS Codigo,
       p.produto AS Produto,
       IFNULL(e.quantidade, 0) - IFNULL(e.reservado, 0) AS SaldoEstoque
FROM produtos p
LEFT JOIN estoque e ON e.codprod = p.codigo AND e.codigo_empresa = 1
WHERE p.grupo = 9 AND p.ativo = 'S'
ORDER BY p.produto;
