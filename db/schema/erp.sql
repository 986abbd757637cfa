-- ERP back-office database ("vortan"): the tables and views the sales-force client
-- reaches through its second connection. Objects are created in the current database.
-- Money, percentages and quantities are DOUBLE: the client formats them as reals.
SET NAMES utf8mb4;

-- ---------------------------------------------------------------- companies and people

CREATE TABLE Filial (
  id INT NOT NULL,
  Nome VARCHAR(20) NOT NULL,
  UF CHAR(2) NOT NULL,
  CNPJ VARCHAR(18) NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE Municipio (
  id INT NOT NULL,
  Nome VARCHAR(60) NOT NULL,
  UF CHAR(2) NOT NULL,
  CodigoIBGE INT NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Person ids are shared with the order database (customers keep the same id everywhere).
CREATE TABLE Pessoa (
  ID INT NOT NULL,
  Nome VARCHAR(40) NOT NULL,
  Fantasia VARCHAR(40) NULL,
  CNPJCPF VARCHAR(18) NULL,
  InscricaoEstadual VARCHAR(20) NULL,
  fk_Municipio_id INT NULL,
  Endereco VARCHAR(60) NULL,
  Ativo TINYINT NOT NULL DEFAULT 1,
  PRIMARY KEY (ID),
  KEY ix_Pessoa_Nome (Nome),
  CONSTRAINT fk_Pessoa_Municipio FOREIGN KEY (fk_Municipio_id) REFERENCES Municipio (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Representative ids are shared with the order database's `representante`.
CREATE TABLE PessoaRepresentante (
  ID INT NOT NULL,
  nomerepresentante VARCHAR(30) NOT NULL,
  Email VARCHAR(80) NULL,
  UF CHAR(2) NULL,
  fk_Filial_id INT NOT NULL DEFAULT 1,
  Ativo TINYINT NOT NULL DEFAULT 1,
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE PessoaConfiguracao (
  id INT NOT NULL AUTO_INCREMENT,
  fk_Pessoa_id INT NOT NULL,
  fk_PessoaRepresentante_id INT NULL,
  fk_TipoTributacao_id TINYINT NOT NULL DEFAULT 1,
  ConsumidorFinal TINYINT NOT NULL DEFAULT 0,
  BloquearPagamentoST TINYINT NOT NULL DEFAULT 0,
  LimiteCredito DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  UNIQUE KEY ux_PessoaConfiguracao_Pessoa (fk_Pessoa_id),
  KEY ix_PessoaConfiguracao_Rep (fk_PessoaRepresentante_id),
  CONSTRAINT fk_PessoaConfiguracao_Pessoa FOREIGN KEY (fk_Pessoa_id) REFERENCES Pessoa (ID),
  CONSTRAINT fk_PessoaConfiguracao_Rep FOREIGN KEY (fk_PessoaRepresentante_id) REFERENCES PessoaRepresentante (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- One credit-control observation per customer.
CREATE TABLE PessoaObs (
  id INT NOT NULL AUTO_INCREMENT,
  fk_Pessoa_id INT NOT NULL,
  Obs TEXT NULL,
  PRIMARY KEY (id),
  UNIQUE KEY ux_PessoaObs_Pessoa (fk_Pessoa_id),
  CONSTRAINT fk_PessoaObs_Pessoa FOREIGN KEY (fk_Pessoa_id) REFERENCES Pessoa (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Customer surcharge on the price list (special condition).
CREATE TABLE PessoaAcrescimoTabela (
  id INT NOT NULL AUTO_INCREMENT,
  fk_Pessoa_id INT NOT NULL,
  PorcAcrescimo DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  UNIQUE KEY ux_PessoaAcrescimoTabela_Pessoa (fk_Pessoa_id),
  CONSTRAINT fk_PessoaAcrescimoTabela_Pessoa FOREIGN KEY (fk_Pessoa_id) REFERENCES Pessoa (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Customer freight discount for direct delivery (special condition).
CREATE TABLE PessoaDescontoFrete (
  id INT NOT NULL AUTO_INCREMENT,
  fk_Pessoa_id INT NOT NULL,
  Desconto DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  UNIQUE KEY ux_PessoaDescontoFrete_Pessoa (fk_Pessoa_id),
  CONSTRAINT fk_PessoaDescontoFrete_Pessoa FOREIGN KEY (fk_Pessoa_id) REFERENCES Pessoa (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Margins of wholesale customers.
CREATE TABLE PessoaClienteAtacado (
  fk_Pessoa_id INT NOT NULL,
  CustoFixo DOUBLE NOT NULL DEFAULT 0,
  PedidoMinimo DOUBLE NOT NULL DEFAULT 0,
  MargemFrete DOUBLE NOT NULL DEFAULT 0,
  MargemComissao DOUBLE NOT NULL DEFAULT 0,
  MargemPromotor DOUBLE NOT NULL DEFAULT 0,
  DescontoBoleto DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (fk_Pessoa_id),
  CONSTRAINT fk_PessoaClienteAtacado_Pessoa FOREIGN KEY (fk_Pessoa_id) REFERENCES Pessoa (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE Usuario (
  id INT NOT NULL,
  Nome VARCHAR(30) NOT NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ---------------------------------------------------------------- products

CREATE TABLE Familias (
  ID INT NOT NULL,
  Familia VARCHAR(40) NOT NULL,
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE GrupoProduto (
  Id INT NOT NULL,
  Grupo VARCHAR(40) NOT NULL,
  PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- 12 = gift (brinde)
CREATE TABLE TipoProduto (
  ID INT NOT NULL,
  Tipo VARCHAR(30) NOT NULL,
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ClassificacaoFiscal is the NCM code as an integer.
CREATE TABLE ClassificacaoFiscal (
  ID INT NOT NULL,
  ClassificacaoFiscal INT NOT NULL,
  Descricao VARCHAR(60) NULL,
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Product ids equal the product codes of the order database.
CREATE TABLE Produto (
  ID INT NOT NULL,
  Produto VARCHAR(50) NOT NULL,
  Unidade VARCHAR(3) NOT NULL DEFAULT 'CX',
  fk_Familias_ID INT NOT NULL,
  fk_GrupoProduto_id INT NOT NULL,
  fk_TipoProduto_id INT NOT NULL DEFAULT 1,
  fk_ClassificacaoFiscal_ID INT NULL,
  Peso DOUBLE NOT NULL DEFAULT 0,
  Ativo TINYINT NOT NULL DEFAULT 1,
  PRIMARY KEY (ID),
  KEY ix_Produto_Familia (fk_Familias_ID, Ativo),
  CONSTRAINT fk_Produto_Familias FOREIGN KEY (fk_Familias_ID) REFERENCES Familias (ID),
  CONSTRAINT fk_Produto_Grupo FOREIGN KEY (fk_GrupoProduto_id) REFERENCES GrupoProduto (Id),
  CONSTRAINT fk_Produto_Tipo FOREIGN KEY (fk_TipoProduto_id) REFERENCES TipoProduto (ID),
  CONSTRAINT fk_Produto_ClassificacaoFiscal FOREIGN KEY (fk_ClassificacaoFiscal_ID) REFERENCES ClassificacaoFiscal (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ---------------------------------------------------------------- versioned price lists

CREATE TABLE TabelaPreco (
  id INT NOT NULL,
  Descricao VARCHAR(40) NOT NULL,
  Estado CHAR(2) NOT NULL,
  UsaTTD01 TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE TabelaVersao (
  id INT NOT NULL AUTO_INCREMENT,
  descricao VARCHAR(40) NOT NULL,
  DataVigencia DATE NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE TabelaItens (
  id INT NOT NULL AUTO_INCREMENT,
  fk_TabelaPreco_ID INT NOT NULL,
  fk_TabelaVersao INT NOT NULL,
  fk_Produto_ID INT NOT NULL,
  C1 DOUBLE NOT NULL DEFAULT 0,
  C2 DOUBLE NOT NULL DEFAULT 0,
  C3 DOUBLE NOT NULL DEFAULT 0,
  C4 DOUBLE NOT NULL DEFAULT 0,
  L1 DOUBLE NOT NULL DEFAULT 0,
  L2 DOUBLE NOT NULL DEFAULT 0,
  L3 DOUBLE NOT NULL DEFAULT 0,
  L4 DOUBLE NOT NULL DEFAULT 0,
  custo DOUBLE NOT NULL DEFAULT 0,
  custoTTD01 DOUBLE NOT NULL DEFAULT 0,
  custofixo DOUBLE NOT NULL DEFAULT 0,
  icms DOUBLE NOT NULL DEFAULT 0,
  Pis DOUBLE NOT NULL DEFAULT 0,
  cofins DOUBLE NOT NULL DEFAULT 0,
  ipi DOUBLE NOT NULL DEFAULT 0,
  ir DOUBLE NOT NULL DEFAULT 0,
  csll DOUBLE NOT NULL DEFAULT 0,
  Frete DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  UNIQUE KEY ux_TabelaItens (fk_TabelaPreco_ID, fk_TabelaVersao, fk_Produto_ID),
  CONSTRAINT fk_TabelaItens_Tabela FOREIGN KEY (fk_TabelaPreco_ID) REFERENCES TabelaPreco (id),
  CONSTRAINT fk_TabelaItens_Versao FOREIGN KEY (fk_TabelaVersao) REFERENCES TabelaVersao (id),
  CONSTRAINT fk_TabelaItens_Produto FOREIGN KEY (fk_Produto_ID) REFERENCES Produto (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ---------------------------------------------------------------- billing

-- EntradaSaida: 1 = entry document (returns), 2 = exit document.
-- CalculaFaturamento: 1 = the document counts as billing.
CREATE TABLE TipoDocumento (
  ID INT NOT NULL,
  Descricao VARCHAR(40) NOT NULL,
  EntradaSaida TINYINT NOT NULL,
  CfopExt VARCHAR(5) NOT NULL,
  CalculaFaturamento TINYINT NOT NULL DEFAULT 1,
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE CondicaoPagamento (
  id INT NOT NULL,
  Descricao VARCHAR(30) NOT NULL,
  Parcelas INT NOT NULL DEFAULT 1,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE TipoPagamento (
  id INT NOT NULL,
  Descricao VARCHAR(20) NOT NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Orders taken over by head office and not invoiced yet (the order portfolio).
CREATE TABLE PreFaturamento (
  id INT NOT NULL AUTO_INCREMENT,
  Data DATE NOT NULL,
  fk_Filial_id INT NOT NULL DEFAULT 1,
  fk_PessoaCliente_id INT NOT NULL,
  fk_PessoaRepresentante_id INT NOT NULL,
  IdPedidoForcaVendas INT NULL,
  fk_CondicaoPagamento_id INT NULL,
  VlProdutos DOUBLE NOT NULL DEFAULT 0,
  VlDesconto DOUBLE NOT NULL DEFAULT 0,
  VlNF DOUBLE NOT NULL DEFAULT 0,
  vlverba DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  KEY ix_PreFaturamento_Rep (fk_PessoaRepresentante_id),
  CONSTRAINT fk_PreFaturamento_Cliente FOREIGN KEY (fk_PessoaCliente_id) REFERENCES Pessoa (ID),
  CONSTRAINT fk_PreFaturamento_Rep FOREIGN KEY (fk_PessoaRepresentante_id) REFERENCES PessoaRepresentante (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE PreFaturamentoItens (
  id INT NOT NULL AUTO_INCREMENT,
  fk_PreFaturamento_id INT NOT NULL,
  fk_Produto_id INT NOT NULL,
  Quantidade DOUBLE NOT NULL DEFAULT 0,
  VlUnitario DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  KEY ix_PreFaturamentoItens_Produto (fk_Produto_id),
  CONSTRAINT fk_PreFaturamentoItens_Cab FOREIGN KEY (fk_PreFaturamento_id) REFERENCES PreFaturamento (id),
  CONSTRAINT fk_PreFaturamentoItens_Produto FOREIGN KEY (fk_Produto_id) REFERENCES Produto (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- 99 = released by credit control; any other code holds the order.
CREATE TABLE StatusAnaliseCredito (
  id INT NOT NULL,
  Descricao VARCHAR(40) NOT NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Credit analysis of a pre-invoice; pre-invoices not analysed yet have no row.
CREATE TABLE AnaliseCredito (
  id INT NOT NULL AUTO_INCREMENT,
  fk_PreFaturamento_id INT NOT NULL,
  fk_StatusAnaliseCredito_id INT NOT NULL,
  fk_Usuario_id INT NULL,
  Data DATE NOT NULL,
  PRIMARY KEY (id),
  UNIQUE KEY ux_AnaliseCredito_PreFaturamento (fk_PreFaturamento_id),
  CONSTRAINT fk_AnaliseCredito_PreFaturamento FOREIGN KEY (fk_PreFaturamento_id) REFERENCES PreFaturamento (id),
  CONSTRAINT fk_AnaliseCredito_Status FOREIGN KEY (fk_StatusAnaliseCredito_id) REFERENCES StatusAnaliseCredito (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE Faturamento (
  ID INT NOT NULL AUTO_INCREMENT,
  fk_Filial_id INT NOT NULL DEFAULT 1,
  Data DATE NOT NULL,
  NF INT NOT NULL,
  Serie INT NOT NULL DEFAULT 1,
  fk_PessoaCliente_id INT NOT NULL,
  fk_PessoaRepresentante_id INT NOT NULL,
  fk_TipoDocumento_id INT NOT NULL,
  fk_CondicaoPagamento_id INT NULL,
  fk_TipoPagamento_id INT NULL,
  TipoFrete VARCHAR(3) NOT NULL DEFAULT 'CIF',
  NfCancelada TINYINT NOT NULL DEFAULT 0,
  RefNFDevolucao INT NULL,
  VlProdutos DOUBLE NOT NULL DEFAULT 0,
  VlDesconto DOUBLE NOT NULL DEFAULT 0,
  VlNF DOUBLE NOT NULL DEFAULT 0,
  ObsDadosAdicionais TEXT NULL,
  ObsPedido TEXT NULL,
  StatusEntrega VARCHAR(30) NULL,
  PRIMARY KEY (ID),
  UNIQUE KEY ux_Faturamento_NF (fk_Filial_id, Serie, NF),
  KEY ix_Faturamento_Rep_Data (fk_PessoaRepresentante_id, Data),
  KEY ix_Faturamento_Cliente_Data (fk_PessoaCliente_id, Data),
  KEY ix_Faturamento_NF (NF, Serie),
  KEY ix_Faturamento_RefNFDevolucao (RefNFDevolucao),
  CONSTRAINT fk_Faturamento_Filial FOREIGN KEY (fk_Filial_id) REFERENCES Filial (id),
  CONSTRAINT fk_Faturamento_Cliente FOREIGN KEY (fk_PessoaCliente_id) REFERENCES Pessoa (ID),
  CONSTRAINT fk_Faturamento_Rep FOREIGN KEY (fk_PessoaRepresentante_id) REFERENCES PessoaRepresentante (ID),
  CONSTRAINT fk_Faturamento_TipoDocumento FOREIGN KEY (fk_TipoDocumento_id) REFERENCES TipoDocumento (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE FaturamentoItens (
  id INT NOT NULL AUTO_INCREMENT,
  fk_Faturamento_id INT NOT NULL,
  fk_Produto_id INT NOT NULL,
  Quantidade DOUBLE NOT NULL DEFAULT 0,
  VlUnitario DOUBLE NOT NULL DEFAULT 0,
  VlDesconto DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  KEY ix_FaturamentoItens_Produto (fk_Produto_id),
  CONSTRAINT fk_FaturamentoItens_Faturamento FOREIGN KEY (fk_Faturamento_id) REFERENCES Faturamento (ID),
  CONSTRAINT fk_FaturamentoItens_Produto FOREIGN KEY (fk_Produto_id) REFERENCES Produto (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ---------------------------------------------------------------- receivables

CREATE TABLE StatusContasReceber (
  id INT NOT NULL,
  Status VARCHAR(20) NOT NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- One row per instalment; receivables carried over from the old system have no invoice row.
CREATE TABLE ContasReceber (
  id INT NOT NULL AUTO_INCREMENT,
  fk_Filial_id INT NOT NULL DEFAULT 1,
  fk_Faturamento_id INT NULL,
  fk_Pessoa_id INT NOT NULL,
  fk_PessoaRepresentante_id INT NOT NULL,
  NF INT NOT NULL,
  Serie INT NOT NULL DEFAULT 1,
  Parcela INT NOT NULL,
  Data DATE NOT NULL,
  Vencimento DATE NOT NULL,
  Valor DOUBLE NOT NULL,
  ValorRecebido DOUBLE NOT NULL DEFAULT 0,
  DataRecebimento DATE NULL,
  fk_StatusContasReceber_id INT NOT NULL DEFAULT 1,
  PRIMARY KEY (id),
  KEY ix_ContasReceber_Rep (fk_PessoaRepresentante_id, fk_StatusContasReceber_id, Vencimento),
  KEY ix_ContasReceber_NF (NF, Serie, Parcela),
  CONSTRAINT fk_ContasReceber_Pessoa FOREIGN KEY (fk_Pessoa_id) REFERENCES Pessoa (ID),
  CONSTRAINT fk_ContasReceber_Status FOREIGN KEY (fk_StatusContasReceber_id) REFERENCES StatusContasReceber (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ---------------------------------------------------------------- commissions

-- Status: 0 = open, 1 = in a payment batch being closed, 2 = paid.
-- Liberada: 1 = released for payment (the client recomputes it for its representative).
-- Doc/PessoaId/PessoaSisAntigo: commissions carried over from the old system (no invoice row).
CREATE TABLE Comissao (
  Id INT NOT NULL AUTO_INCREMENT,
  fk_Faturamento_id INT NULL,
  fk_Filial_id INT NOT NULL DEFAULT 1,
  fk_Representante_id INT NOT NULL,
  NF INT NOT NULL,
  Serie INT NOT NULL DEFAULT 1,
  Parcela INT NOT NULL,
  Vencimento DATE NOT NULL,
  ValorParcela DOUBLE NOT NULL,
  Aliquota DOUBLE NOT NULL,
  ValorComissao DOUBLE NOT NULL,
  Status TINYINT NOT NULL DEFAULT 0,
  DataPagamento DATE NULL,
  Liberada TINYINT NOT NULL DEFAULT 0,
  DocSisAntigo INT NULL,
  PessoaIdSisAntigo INT NULL,
  PessoaSisAntigo VARCHAR(40) NULL,
  PRIMARY KEY (Id),
  KEY ix_Comissao_Rep (fk_Representante_id, Vencimento),
  KEY ix_Comissao_NF (NF, Serie),
  KEY ix_Comissao_Faturamento (fk_Faturamento_id),
  CONSTRAINT fk_Comissao_Faturamento FOREIGN KEY (fk_Faturamento_id) REFERENCES Faturamento (ID),
  CONSTRAINT fk_Comissao_Rep FOREIGN KEY (fk_Representante_id) REFERENCES PessoaRepresentante (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- A commission payment batch.
CREATE TABLE ComissaoPagamento (
  id INT NOT NULL AUTO_INCREMENT,
  Data DATE NOT NULL,
  fk_Representante_id INT NOT NULL,
  Valor DOUBLE NOT NULL DEFAULT 0,
  Obs VARCHAR(100) NULL,
  PRIMARY KEY (id),
  KEY ix_ComissaoPagamento_Rep (fk_Representante_id, Data),
  CONSTRAINT fk_ComissaoPagamento_Rep FOREIGN KEY (fk_Representante_id) REFERENCES PessoaRepresentante (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The instalments paid in a batch.
CREATE TABLE ComissaoPagamentoItens (
  id INT NOT NULL AUTO_INCREMENT,
  fk_ComissaoPagamento_id INT NOT NULL,
  fk_Comissao_id INT NULL,
  NF INT NOT NULL,
  Serie INT NOT NULL DEFAULT 1,
  Parcela INT NOT NULL,
  fk_Pessoa_id INT NULL,
  ValorParcela DOUBLE NOT NULL,
  Aliquota DOUBLE NOT NULL,
  ValorComissao DOUBLE NOT NULL,
  Vencimento DATE NOT NULL,
  DataPagamento DATE NULL,
  fk_Representante_id INT NOT NULL,
  PRIMARY KEY (id),
  KEY ix_ComissaoPagamentoItens_NF (NF, Serie, Parcela),
  KEY ix_ComissaoPagamentoItens_Rep (fk_Representante_id),
  CONSTRAINT fk_ComissaoPagamentoItens_Pagamento FOREIGN KEY (fk_ComissaoPagamento_id) REFERENCES ComissaoPagamento (id),
  CONSTRAINT fk_ComissaoPagamentoItens_Comissao FOREIGN KEY (fk_Comissao_id) REFERENCES Comissao (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- 1 = pending (waiting for the representative's invoice), 2 = published, 3 = cancelled.
CREATE TABLE TipoStatusNFComissao (
  id INT NOT NULL,
  Descricao VARCHAR(30) NOT NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The representative's commission invoice (PDF) expected for each payment batch.
CREATE TABLE ComissaoPagamentoNota (
  id INT NOT NULL AUTO_INCREMENT,
  fk_ComissaoPagamento_id INT NOT NULL,
  fk_PessoaRepresentante_id INT NOT NULL,
  Representante VARCHAR(30) NULL,
  NomeArquivo VARCHAR(300) NULL,
  Documento MEDIUMBLOB NULL,
  fk_TipoStatusNFComissao_id INT NOT NULL DEFAULT 1,
  Valor DOUBLE NOT NULL DEFAULT 0,
  IR DOUBLE NOT NULL DEFAULT 0,
  Liquido DOUBLE NOT NULL DEFAULT 0,
  NF VARCHAR(20) NULL,
  PRIMARY KEY (id),
  KEY ix_ComissaoPagamentoNota_Rep (fk_PessoaRepresentante_id, fk_TipoStatusNFComissao_id),
  CONSTRAINT fk_ComissaoPagamentoNota_Pagamento FOREIGN KEY (fk_ComissaoPagamento_id) REFERENCES ComissaoPagamento (id),
  CONSTRAINT fk_ComissaoPagamentoNota_Status FOREIGN KEY (fk_TipoStatusNFComissao_id) REFERENCES TipoStatusNFComissao (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ---------------------------------------------------------------- allowance

-- Signed allowance movements; a date after today is a scheduled movement.
CREATE TABLE Verba (
  id INT NOT NULL AUTO_INCREMENT,
  fk_PessoaRepresentante_id INT NOT NULL,
  Data DATE NOT NULL,
  NF INT NULL,
  fk_Pessoa_id INT NULL,
  Valor DOUBLE NOT NULL,
  Obs VARCHAR(200) NULL,
  Ativo TINYINT NOT NULL DEFAULT 1,
  PRIMARY KEY (id),
  KEY ix_Verba_Rep_Data (fk_PessoaRepresentante_id, Data),
  CONSTRAINT fk_Verba_Rep FOREIGN KEY (fk_PessoaRepresentante_id) REFERENCES PessoaRepresentante (ID),
  CONSTRAINT fk_Verba_Pessoa FOREIGN KEY (fk_Pessoa_id) REFERENCES Pessoa (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ---------------------------------------------------------------- stock and gifts

CREATE TABLE Almoxarifado (
  id INT NOT NULL,
  Descricao VARCHAR(40) NOT NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE EstoqueSaldo (
  id INT NOT NULL AUTO_INCREMENT,
  fk_Filial_id INT NOT NULL,
  fk_Almoxarifado_id INT NOT NULL,
  fk_Produto_id INT NOT NULL,
  Quantidade DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  UNIQUE KEY ux_EstoqueSaldo (fk_Filial_id, fk_Almoxarifado_id, fk_Produto_id),
  CONSTRAINT fk_EstoqueSaldo_Almoxarifado FOREIGN KEY (fk_Almoxarifado_id) REFERENCES Almoxarifado (id),
  CONSTRAINT fk_EstoqueSaldo_Produto FOREIGN KEY (fk_Produto_id) REFERENCES Produto (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The one period open for gift projections (the first row counts).
CREATE TABLE PeridoLiberaBrinde (
  id INT NOT NULL AUTO_INCREMENT,
  periodo INT NOT NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- 1 = pending (the representative may delete it), 2 = processed by head office.
CREATE TABLE StatusProjecaoBrinde (
  id INT NOT NULL,
  Status VARCHAR(30) NOT NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Periodo: year digits followed by the month without a leading zero (January 2027 = 20271).
CREATE TABLE ProjetaCompraBrindeRep (
  id INT NOT NULL AUTO_INCREMENT,
  Periodo INT NOT NULL,
  fk_produto_id INT NOT NULL,
  Qt INT NOT NULL DEFAULT 0,
  fk_PessoaRepresentante_id INT NOT NULL,
  fk_StatusProjecaoBrinde_id INT NOT NULL DEFAULT 1,
  PRIMARY KEY (id),
  KEY ix_ProjetaCompraBrindeRep (fk_PessoaRepresentante_id, Periodo, fk_produto_id),
  CONSTRAINT fk_ProjetaCompraBrindeRep_Produto FOREIGN KEY (fk_produto_id) REFERENCES Produto (ID),
  CONSTRAINT fk_ProjetaCompraBrindeRep_Rep FOREIGN KEY (fk_PessoaRepresentante_id) REFERENCES PessoaRepresentante (ID),
  CONSTRAINT fk_ProjetaCompraBrindeRep_Status FOREIGN KEY (fk_StatusProjecaoBrinde_id) REFERENCES StatusProjecaoBrinde (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Working table of the gift balance, rewritten per representative by each computation.
CREATE TABLE CalculaProjetaCompraBrindeRep (
  id INT NOT NULL AUTO_INCREMENT,
  Periodo INT NOT NULL,
  fk_produto_id INT NOT NULL,
  Qt INT NOT NULL DEFAULT 0,
  Venda INT NOT NULL DEFAULT 0,
  Carteira INT NOT NULL DEFAULT 0,
  Saldo INT NOT NULL DEFAULT 0,
  fk_pessoaRepresentante_id INT NOT NULL,
  PRIMARY KEY (id),
  -- one row per gift: two computations of one representative at once cannot both land
  UNIQUE KEY ux_CalculaProjetaCompraBrindeRep (fk_pessoaRepresentante_id, fk_produto_id),
  KEY ix_CalculaProjetaCompraBrindeRep (fk_pessoaRepresentante_id, Periodo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ================================================================ views

-- Billing list: entry documents (returns) carry a negative invoice value.
CREATE VIEW viewRelFaturamento AS
SELECT a.ID,
       a.fk_Filial_id AS IdFilial,
       a.Data,
       a.NF,
       a.Serie,
       a.fk_PessoaCliente_id AS IdCliente,
       p.Nome AS NomeCliente,
       a.fk_PessoaRepresentante_id AS IdRepresentante,
       t.Descricao AS TipoDocumento,
       t.EntradaSaida,
       a.VlProdutos,
       a.VlDesconto,
       CASE WHEN t.EntradaSaida = 1 THEN -a.VlNF ELSE a.VlNF END AS VLNF,
       t.CalculaFaturamento,
       a.NfCancelada,
       a.ObsDadosAdicionais,
       a.StatusEntrega
FROM Faturamento a
INNER JOIN Pessoa p ON p.ID = a.fk_PessoaCliente_id
INNER JOIN TipoDocumento t ON t.ID = a.fk_TipoDocumento_id;

CREATE VIEW viewFaturamento AS
SELECT a.ID,
       a.fk_Filial_id AS IdFilial,
       a.Data,
       a.NF,
       a.Serie,
       a.fk_PessoaCliente_id,
       p.Nome AS Cliente,
       m.UF AS EstadoCli,
       m.Nome AS MunicipioCli,
       a.fk_PessoaRepresentante_id,
       r.nomerepresentante AS Representante,
       a.fk_TipoDocumento_id,
       t.Descricao AS TipoDocumento,
       t.CfopExt AS TipDocCfopExt,
       t.EntradaSaida AS TipDocEntSai,
       t.CalculaFaturamento,
       a.VlProdutos,
       a.VlDesconto,
       a.VlNF,
       tp.Descricao AS TipoPagamento,
       cp.Descricao AS Prazo,
       a.TipoFrete,
       a.ObsPedido,
       a.ObsDadosAdicionais,
       a.RefNFDevolucao,
       a.NfCancelada
FROM Faturamento a
INNER JOIN Pessoa p ON p.ID = a.fk_PessoaCliente_id
LEFT JOIN Municipio m ON m.id = p.fk_Municipio_id
INNER JOIN PessoaRepresentante r ON r.ID = a.fk_PessoaRepresentante_id
INNER JOIN TipoDocumento t ON t.ID = a.fk_TipoDocumento_id
LEFT JOIN TipoPagamento tp ON tp.id = a.fk_TipoPagamento_id
LEFT JOIN CondicaoPagamento cp ON cp.id = a.fk_CondicaoPagamento_id;

-- Invoice items as printed on the electronic invoice.
CREATE VIEW viewFaturamentoItensNFE AS
SELECT i.id AS IDItem,
       i.fk_Faturamento_id AS IDFaturamento,
       i.fk_Produto_id AS idProduto,
       p.Produto,
       p.Unidade,
       cf.ClassificacaoFiscal AS NCM,
       i.Quantidade,
       i.VlUnitario,
       i.VlDesconto
FROM FaturamentoItens i
INNER JOIN Produto p ON p.ID = i.fk_Produto_id
LEFT JOIN ClassificacaoFiscal cf ON cf.ID = p.fk_ClassificacaoFiscal_ID;

-- Items sold, signed by the document's direction; cancelled invoices left out.
CREATE VIEW viewSisRepFaturamentoItens AS
SELECT a.ID AS IdFaturamento,
       a.Data AS DATA,
       a.NF,
       a.Serie,
       a.fk_PessoaCliente_id AS IdCliente,
       c.Nome AS Cliente,
       a.fk_PessoaRepresentante_id AS IdRep,
       t.Descricao AS TipoDocumento,
       i.fk_Produto_id AS IdProduto,
       p.Produto,
       p.Unidade,
       p.fk_GrupoProduto_id AS IdGrupo,
       g.Grupo,
       CASE WHEN t.EntradaSaida = 1 THEN -i.Quantidade ELSE i.Quantidade END AS Quantidade,
       i.VlUnitario,
       CASE WHEN t.EntradaSaida = 1 THEN -i.Quantidade ELSE i.Quantidade END * i.VlUnitario AS VlTotal
FROM Faturamento a
INNER JOIN FaturamentoItens i ON i.fk_Faturamento_id = a.ID
INNER JOIN TipoDocumento t ON t.ID = a.fk_TipoDocumento_id
INNER JOIN Pessoa c ON c.ID = a.fk_PessoaCliente_id
INNER JOIN Produto p ON p.ID = i.fk_Produto_id
INNER JOIN GrupoProduto g ON g.Id = p.fk_GrupoProduto_id
WHERE a.NfCancelada = 0;

CREATE VIEW viewContasAReceber AS
SELECT a.id,
       a.fk_Filial_id AS IdFilial,
       a.fk_Faturamento_id AS IdFaturamento,
       a.Data,
       a.Vencimento,
       a.fk_Pessoa_id AS IdPessoa,
       p.Nome,
       a.NF,
       a.Serie,
       a.Parcela,
       a.Valor,
       a.ValorRecebido,
       a.DataRecebimento,
       a.fk_PessoaRepresentante_id AS IdRepresentante,
       a.fk_StatusContasReceber_id AS IdStatus,
       s.Status AS STATUS
FROM ContasReceber a
INNER JOIN Pessoa p ON p.ID = a.fk_Pessoa_id
INNER JOIN StatusContasReceber s ON s.id = a.fk_StatusContasReceber_id;

-- Commission instalments still to be paid, ERP and carried-over ones alike.
CREATE VIEW ViewComissaoUnificada AS
SELECT a.Id AS id,
       a.fk_Faturamento_id AS IdFaturamento,
       a.fk_Filial_id AS IdFilial,
       fl.Nome AS Filial,
       IFNULL(f.fk_PessoaCliente_id, a.PessoaIdSisAntigo) AS IdPessoa,
       IFNULL(p.Nome, a.PessoaSisAntigo) AS Cliente,
       a.fk_Representante_id AS CodigoRepresentante,
       r.nomerepresentante AS Representante,
       a.NF,
       a.Serie,
       CASE WHEN t.EntradaSaida = 1 THEN 1 ELSE 0 END AS NFDevolucao,
       a.Parcela,
       a.ValorParcela,
       a.Aliquota,
       a.ValorComissao,
       a.Vencimento,
       a.DataPagamento,
       a.Status,
       a.Liberada
FROM Comissao a
INNER JOIN PessoaRepresentante r ON r.ID = a.fk_Representante_id
LEFT JOIN Filial fl ON fl.id = a.fk_Filial_id
LEFT JOIN Faturamento f ON f.ID = a.fk_Faturamento_id
LEFT JOIN TipoDocumento t ON t.ID = f.fk_TipoDocumento_id
LEFT JOIN Pessoa p ON p.ID = f.fk_PessoaCliente_id
WHERE a.Status IN (0, 1);

-- Orders in the portfolio, as far as they are not invoiced yet.
CREATE VIEW viewPreFaturamento AS
SELECT a.id,
       a.Data,
       a.fk_Filial_id,
       a.fk_PessoaCliente_id,
       p.Nome,
       a.fk_PessoaRepresentante_id,
       a.IdPedidoForcaVendas,
       a.VlProdutos,
       a.VlDesconto,
       a.VlNF,
       a.vlverba
FROM PreFaturamento a
INNER JOIN Pessoa p ON p.ID = a.fk_PessoaCliente_id;

-- Credit analysis of the analysed pre-invoices, with the customer's exposure.
CREATE VIEW viewAnaliseCredito AS
SELECT ac.fk_StatusAnaliseCredito_id AS IDAnalise,
       s.Descricao AS Analise,
       a.id,
       a.Data,
       a.fk_PessoaCliente_id,
       p.Nome,
       m.Nome AS Municipio,
       a.VlNF,
       IFNULL(pc.LimiteCredito, 0) AS LimiteCredito,
       (SELECT IFNULL(SUM(cr.Valor - cr.ValorRecebido), 0) FROM ContasReceber cr
         WHERE cr.fk_Pessoa_id = a.fk_PessoaCliente_id AND cr.fk_StatusContasReceber_id = 1) AS VlBoletosAbertos,
       (SELECT IFNULL(ROUND(AVG(GREATEST(DATEDIFF(cr.DataRecebimento, cr.Vencimento), 0)), 1), 0) FROM ContasReceber cr
         WHERE cr.fk_Pessoa_id = a.fk_PessoaCliente_id AND cr.fk_StatusContasReceber_id = 2) AS MediaAtrazo,
       ac.fk_Usuario_id AS fk_Usuario_Id,
       a.fk_PessoaRepresentante_id
FROM PreFaturamento a
INNER JOIN AnaliseCredito ac ON ac.fk_PreFaturamento_id = a.id
INNER JOIN StatusAnaliseCredito s ON s.id = ac.fk_StatusAnaliseCredito_id
INNER JOIN Pessoa p ON p.ID = a.fk_PessoaCliente_id
LEFT JOIN Municipio m ON m.id = p.fk_Municipio_id
LEFT JOIN PessoaConfiguracao pc ON pc.fk_Pessoa_id = a.fk_PessoaCliente_id;

CREATE VIEW viewCadastroProduto AS
SELECT a.ID,
       a.Produto,
       a.Unidade,
       a.fk_TipoProduto_id AS ID_Tipo,
       t.Tipo,
       a.fk_Familias_ID AS ID_Familia,
       f.Familia,
       a.fk_GrupoProduto_id AS ID_Grupo,
       g.Grupo,
       CASE WHEN a.Ativo = 1 THEN 'Sim' ELSE 'Não' END AS Ativo
FROM Produto a
INNER JOIN TipoProduto t ON t.ID = a.fk_TipoProduto_id
INNER JOIN Familias f ON f.ID = a.fk_Familias_ID
INNER JOIN GrupoProduto g ON g.Id = a.fk_GrupoProduto_id;

CREATE VIEW ViewProjetaCompraBrindeRep AS
SELECT a.id,
       a.Periodo,
       a.fk_produto_id AS Codigo,
       p.Produto,
       a.Qt AS Quantidade,
       a.fk_PessoaRepresentante_id AS CodigoRep,
       r.nomerepresentante AS NomeRepresentante,
       a.fk_StatusProjecaoBrinde_id AS IdStatus,
       s.Status
FROM ProjetaCompraBrindeRep a
INNER JOIN Produto p ON p.ID = a.fk_produto_id
INNER JOIN PessoaRepresentante r ON r.ID = a.fk_PessoaRepresentante_id
INNER JOIN StatusProjecaoBrinde s ON s.id = a.fk_StatusProjecaoBrinde_id;

CREATE VIEW ViewCalculaProjetaCompraBrindeRep AS
SELECT a.id,
       a.Periodo,
       a.fk_pessoaRepresentante_id,
       r.nomerepresentante,
       a.fk_produto_id,
       p.Produto,
       a.Qt AS QT,
       a.Carteira,
       a.Venda,
       a.Saldo
FROM CalculaProjetaCompraBrindeRep a
INNER JOIN Produto p ON p.ID = a.fk_produto_id
INNER JOIN PessoaRepresentante r ON r.ID = a.fk_pessoaRepresentante_id;

-- Gifts already used: gift products on non-cancelled invoices, by representative and period.
CREATE VIEW ViewCalProjetaCompraBrindeRep AS
SELECT a.fk_PessoaRepresentante_id AS IdRep,
       i.fk_Produto_id AS idProduto,
       CAST(CONCAT(YEAR(a.Data), MONTH(a.Data)) AS UNSIGNED) AS DATA,
       SUM(i.Quantidade) AS quantidade
FROM Faturamento a
INNER JOIN FaturamentoItens i ON i.fk_Faturamento_id = a.ID
INNER JOIN Produto p ON p.ID = i.fk_Produto_id
WHERE a.NfCancelada = 0 AND p.fk_TipoProduto_id = 12
GROUP BY a.fk_PessoaRepresentante_id, i.fk_Produto_id, CAST(CONCAT(YEAR(a.Data), MONTH(a.Data)) AS UNSIGNED);

-- Gifts tied up in the representative's orders not invoiced yet.
CREATE VIEW ViewProdutoCarteira AS
SELECT i.fk_Produto_id AS fk_produto_id,
       a.fk_PessoaRepresentante_id AS fk_pessoaRepresentante_id,
       SUM(i.Quantidade) AS quantidade
FROM PreFaturamento a
INNER JOIN PreFaturamentoItens i ON i.fk_PreFaturamento_id = a.id
INNER JOIN Produto p ON p.ID = i.fk_Produto_id
WHERE p.fk_TipoProduto_id = 12
GROUP BY i.fk_Produto_id, a.fk_PessoaRepresentante_id;

CREATE VIEW viewClientesAtacado AS
SELECT a.fk_Pessoa_id AS Codigo,
       p.Nome,
       a.CustoFixo,
       a.PedidoMinimo AS pedidominimo,
       a.MargemFrete AS margemfrete,
       a.MargemComissao,
       a.MargemPromotor,
       a.DescontoBoleto
FROM PessoaClienteAtacado a
INNER JOIN Pessoa p ON p.ID = a.fk_Pessoa_id;
