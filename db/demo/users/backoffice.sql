-- Database users of the client's back-office profiles (second connection), with only the
-- rights the client's statements need (tests/db/statements/erp.sql and legacy.sql run them all
-- under these accounts). Run after the "vortan" and "caixa" schemas exist: table-level grants
-- name existing tables and views. Safe to run again.

-- ERP profile ---------------------------------------------------------------------------
CREATE USER IF NOT EXISTS 'representante'@'%' IDENTIFIED BY 'representante-demo';
ALTER USER 'representante'@'%' IDENTIFIED BY 'representante-demo';
-- TLS only, on a server that has it (the demo's private server unless started with VORTAN_DB_SSL=off).
EXECUTE IMMEDIATE CONCAT('ALTER USER ''representante''@''%'' REQUIRE ', IF(@@have_ssl = 'YES', 'SSL', 'NONE'));
-- what an older demo granted goes: the rights are exactly the ones below
REVOKE ALL PRIVILEGES, GRANT OPTION FROM 'representante'@'%';

-- read: billing, commissions, receivables, portfolio, allowance, price-list versions, gifts
GRANT SELECT ON `vortan`.`Faturamento` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`FaturamentoItens` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`TipoDocumento` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`Pessoa` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`PessoaRepresentante` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`PessoaConfiguracao` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`PessoaAcrescimoTabela` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`PessoaDescontoFrete` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`PessoaObs` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`Produto` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`GrupoProduto` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`ClassificacaoFiscal` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`TabelaPreco` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`TabelaVersao` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`TabelaItens` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`Comissao` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`ComissaoPagamento` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`ComissaoPagamentoItens` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`ComissaoPagamentoNota` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`Verba` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`PreFaturamento` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`PreFaturamentoItens` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`EstoqueSaldo` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`PeridoLiberaBrinde` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`ProjetaCompraBrindeRep` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`CalculaProjetaCompraBrindeRep` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`viewRelFaturamento` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`viewFaturamento` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`viewFaturamentoItensNFE` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`viewSisRepFaturamentoItens` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`viewContasAReceber` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`ViewComissaoUnificada` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`viewAnaliseCredito` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`viewPreFaturamento` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`viewCadastroProduto` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`ViewProjetaCompraBrindeRep` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`ViewCalculaProjetaCompraBrindeRep` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`ViewCalProjetaCompraBrindeRep` TO 'representante'@'%';
GRANT SELECT ON `vortan`.`ViewProdutoCarteira` TO 'representante'@'%';

-- write: the release flags of commissions, nothing else of the row and no row removed
GRANT UPDATE (`Liberada`) ON `vortan`.`Comissao` TO 'representante'@'%';
-- write: publishing the commission invoice attaches the file and sets the status; the
-- values of the commission (Valor, IR, Liquido, NF) stay out of the representative's reach
GRANT UPDATE (`NomeArquivo`, `Documento`, `fk_TipoStatusNFComissao_id`) ON `vortan`.`ComissaoPagamentoNota` TO 'representante'@'%';
-- write: gift projections (new rows always start pending) and the balance working table
GRANT INSERT (`Periodo`, `fk_produto_id`, `Qt`, `fk_PessoaRepresentante_id`), DELETE ON `vortan`.`ProjetaCompraBrindeRep` TO 'representante'@'%';
GRANT INSERT (`Periodo`, `fk_produto_id`, `Qt`, `Venda`, `Carteira`, `Saldo`, `fk_pessoaRepresentante_id`), DELETE
    ON `vortan`.`CalculaProjetaCompraBrindeRep` TO 'representante'@'%';

-- Old-system profile (read only) --------------------------------------------------------
CREATE USER IF NOT EXISTS 'caixa'@'%' IDENTIFIED BY 'caixa-demo';
ALTER USER 'caixa'@'%' IDENTIFIED BY 'caixa-demo';
EXECUTE IMMEDIATE CONCAT('ALTER USER ''caixa''@''%'' REQUIRE ', IF(@@have_ssl = 'YES', 'SSL', 'NONE'));
REVOKE ALL PRIVILEGES, GRANT OPTION FROM 'caixa'@'%';

GRANT SELECT ON `caixa`.`fatcab` TO 'caixa'@'%';
GRANT SELECT ON `caixa`.`fatpro` TO 'caixa'@'%';
GRANT SELECT ON `caixa`.`cliente` TO 'caixa'@'%';
GRANT SELECT ON `caixa`.`forpag` TO 'caixa'@'%';
GRANT SELECT ON `caixa`.`cfo` TO 'caixa'@'%';
GRANT SELECT ON `caixa`.`transportadora` TO 'caixa'@'%';
GRANT SELECT ON `caixa`.`grupo_produtos` TO 'caixa'@'%';
GRANT SELECT ON `caixa`.`boleto` TO 'caixa'@'%';
GRANT SELECT ON `caixa`.`comi1` TO 'caixa'@'%';
GRANT SELECT ON `caixa`.`comipago` TO 'caixa'@'%';
GRANT SELECT ON `caixa`.`pedcab` TO 'caixa'@'%';
GRANT SELECT ON `caixa`.`log_liberacao_pedido_trancado` TO 'caixa'@'%';
GRANT SELECT ON `caixa`.`Comissao` TO 'caixa'@'%';
GRANT SELECT ON `caixa`.`vVortanFaturamentoItens` TO 'caixa'@'%';
GRANT SELECT ON `caixa`.`vVortanSaldoEstoqueBrindes` TO 'caixa'@'%';
