-- Database user of the main profile (order database "zovodozavu_"). Idempotent.
-- Only what the client's statements need (tests/db/statements/order.sql runs them all under
-- this account): SELECT on what it reads, and each write by column where the client writes
-- some columns only. Every representative's machine holds this password, so what is granted
-- here is what a stolen laptop gives (SECURITY.md).

CREATE USER IF NOT EXISTS 'zovodozavu_'@'%' IDENTIFIED BY 'zovodozavu-demo';
ALTER USER 'zovodozavu_'@'%' IDENTIFIED BY 'zovodozavu-demo';
-- TLS only, on a server that has it (the demo's private server unless started with VORTAN_DB_SSL=off).
EXECUTE IMMEDIATE CONCAT('ALTER USER ''zovodozavu_''@''%'' REQUIRE ', IF(@@have_ssl = 'YES', 'SSL', 'NONE'));
-- what an older demo granted goes: the rights are exactly the ones below
REVOKE ALL PRIVILEGES, GRANT OPTION FROM 'zovodozavu_'@'%';

-- temp_variacao is a CREATE TEMPORARY TABLE of the session
GRANT CREATE TEMPORARY TABLES ON `zovodozavu_`.* TO 'zovodozavu_'@'%';

-- read-only tables and views
GRANT SELECT ON `zovodozavu_`.`AliquotaFCP` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`ClienteAtacadoMargem` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`ClienteCETributacao` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`ClienteZFM` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`config` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`CustoFixoFilialRJ` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`Estados` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`FreteTransferenciaFilialRJ` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`hist_venda` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`IcmsEstados` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`IncentivoAlIcmsStDestinatario` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`municipio` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`MunicipiosTabelaTransportadora` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`PessoaRepresentanteTransportadora` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`PessoaTransportadora` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`prazo` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`Produto` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`SubstituicaoTributariaClienteMT` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`substituicao_tributaria2` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`tabela` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`TabelaPrecoTransportadoraPessoa` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`TabelaTransportadora` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`tabela_RelRep` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`uf` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`usuario` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`viewClientesAtacado` TO 'zovodozavu_'@'%';

-- representatives: every column but the password hash, which only confere_senha (running with
-- its definer's rights) compares for the login
GRANT SELECT (`id`, `nome`, `login`, `email`, `fone`, `ativo`, `codigo_tabela`, `calcula_st`, `consulta_verba`,
    `android`, `lib_desconto`, `lib_pedido_bonificado`, `lib_venda_abaixo_tabela`, `vende_fracao`, `libera_id`,
    `calcula_verba`, `filial`, `FilialRJ`, `filialSPPrecoDiferente`, `filial_bahia`, `rep_atende_tambor`,
    `porc_salario_promotor`, `porc_comissao_subordinada`, `validaClienteEstadoTabelaPreco`,
    `PermiteIsentarCustoPromotor`, `PermiteFreteFobCliente`, `ManterPorcentagemFrete`, `Frete`,
    `ComissaoRepresentante`, `UFRep`, `PedidoMinimo`, `GeraTabelaZFM`) ON `zovodozavu_`.`representante` TO 'zovodozavu_'@'%';
GRANT EXECUTE ON FUNCTION `zovodozavu_`.`confere_senha` TO 'zovodozavu_'@'%';

-- customers: registration inserts (never changes an existing customer), the new-customer list deletes
GRANT SELECT, DELETE ON `zovodozavu_`.`cliente` TO 'zovodozavu_'@'%';
GRANT INSERT (`id`, `razao_social`, `nome_fantasia`, `cnpj`, `inscricao_estadual`, `id_municipio`, `estado`, `cep`,
    `bairro`, `endereco`, `numero`, `fone`, `celular`, `fax`, `contato`, `email`, `email_nfe`, `data_fundacao`,
    `codigo_prazo`, `tributacao`, `codigo_representante`, `porc_desconto_boleto`, `ConsumidorFinal`, `tipo`, `obs`,
    `tipo_pagamento`, `senha_lojavirtual`, `status`, `codigo_tabela`) ON `zovodozavu_`.`cliente` TO 'zovodozavu_'@'%';

-- orders: saving and duplicating insert, editing and deleting delete; the only change to a saved
-- order is its transmission (status, date, program version)
GRANT SELECT, DELETE ON `zovodozavu_`.`pedido` TO 'zovodozavu_'@'%';
GRANT INSERT (`id`, `data_emissao`, `data_transmissao`, `data_capturaVortan`, `id_cliente`, `total`, `desconto`,
    `liquido`, `tipo_pagamento`, `codigo_prazo`, `verba`, `comissao`, `porcentagem_comissao`, `observacao`,
    `ObsCustoDescarga`, `codigo_pedido_fornecedor`, `calcula_st`, `bonificado`, `email_nfe`, `data_capturaM3`, `status`,
    `status_mult`, `mult_recebido`, `id_representante`, `i_doc`, `filial`, `isentacalverba`, `versao`, `EntregaDireta`,
    `IsentaCustoPromotorPedido`, `FreteContaCliente`, `PedidoZFM`, `PedidoCETributacao`, `xxx`, `Peso`, `VolumeM3`,
    `IdTransportadoraFob`, `TransportadoraFob`, `ManterPorcFrete`, `VlFreteFob`, `aaa`) ON `zovodozavu_`.`pedido` TO 'zovodozavu_'@'%';
GRANT UPDATE (`status`, `data_transmissao`, `versao`) ON `zovodozavu_`.`pedido` TO 'zovodozavu_'@'%';

GRANT SELECT, DELETE ON `zovodozavu_`.`itens_pedido` TO 'zovodozavu_'@'%';
GRANT INSERT (`id_pedido`, `codigo_produto`, `tabela`, `quantidade`, `valor`, `valor_desconto`, `porcentagem`,
    `p_comissao_subordinada`, `verba`, `custo`, `custo_fixo`, `icms`, `alic_credito_icms`, `pis`, `cofins`, `ir`, `csll`,
    `frete`, `promotor`, `desconto`, `p_desc_boleto`, `lucro`, `p_lucro`, `juros`, `codigo_item_tabela`, `bonificado`,
    `BasePisCofins`, `PercRedBCIcms`, `UsaTTD`, `classificacaoFiscal`, `ipi`, `vlIpi`, `VlSubTributaria`)
    ON `zovodozavu_`.`itens_pedido` TO 'zovodozavu_'@'%';
GRANT SELECT, DELETE ON `zovodozavu_`.`brinde` TO 'zovodozavu_'@'%';
GRANT INSERT (`id_pedido`, `codigo_produto`, `quantidade`, `valor`, `UsaTTD`) ON `zovodozavu_`.`brinde` TO 'zovodozavu_'@'%';
GRANT SELECT, DELETE ON `zovodozavu_`.`troca` TO 'zovodozavu_'@'%';
GRANT INSERT (`id_pedido`, `codigo_produto`, `motivo_troca`, `quantidade`) ON `zovodozavu_`.`troca` TO 'zovodozavu_'@'%';

-- working tables of the order screen and of the price-list generation
GRANT SELECT, DELETE ON `zovodozavu_`.`temp_itens_pedido` TO 'zovodozavu_'@'%';
GRANT INSERT (`id`, `CODIGO`, `PRODUTO`, `UN`, `QUANTIDADE`, `VALOR`, `P_COMISSAO`, `VERBA`, `CUSTO`, `ICMS`,
    `PercRedBCIcms`, `ALIC_CREDITO_ICMS`, `p_DESC_PEDIDO`, `PIS`, `COFINS`, `IR`, `CSLL`, `FRETE`,
    `P_COMISSAO_SUBORDINADA`, `PROMOTOR`, `JUROS`, `P_DESC_BOLETO`, `LUCRO`, `P_LUCRO`, `ID_REPRESENTANTE`, `MARKUP`,
    `CUSTO_FIXO`, `Classificao_Fiscal`, `CODIGO_TABELA`, `CODIGO_ITEM_TABELA`, `LIBERTA_CALCULO_VERBA`, `FAMILIA`, `IPI`,
    `VLIPI`, `BONIFICADO`, `BasePisCofins`, `VLSubTributaria`, `UsaTTD`) ON `zovodozavu_`.`temp_itens_pedido` TO 'zovodozavu_'@'%';
GRANT UPDATE (`VERBA`, `BONIFICADO`, `DESCONTO`, `BasePisCofins`, `VLSubTributaria`, `VLIPI`)
    ON `zovodozavu_`.`temp_itens_pedido` TO 'zovodozavu_'@'%';
GRANT SELECT, DELETE ON `zovodozavu_`.`temp_brinde` TO 'zovodozavu_'@'%';
GRANT INSERT (`id`, `id_rep`, `codigo_produto`, `produto`, `quantidade`, `valor`, `UsaTTD`) ON `zovodozavu_`.`temp_brinde` TO 'zovodozavu_'@'%';
GRANT SELECT, DELETE ON `zovodozavu_`.`temp_troca` TO 'zovodozavu_'@'%';
GRANT INSERT (`id`, `codigo`, `produto`, `motivo`, `quantidade`, `id_representante`) ON `zovodozavu_`.`temp_troca` TO 'zovodozavu_'@'%';
GRANT SELECT, DELETE ON `zovodozavu_`.`TempTabela` TO 'zovodozavu_'@'%';
GRANT INSERT (`id`, `IdRep`, `Codigo`, `Produto`, `classificacao_fiscal`, `Un`, `Quantidade`, `Estado`, `Custo`, `CustoTTD`,
    `CustoMedioIncGel`, `c1`, `c2`, `c3`, `c4`, `l1`, `l2`, `l3`, `l4`, `CustoFixo`, `Icms`, `Pis`, `Cofins`, `Ir`, `Csll`,
    `Frete`, `Ipi`, `tipo`, `UsaTTD`, `PorcCustoPromotor`, `PorcComissaoSubordinada`, `v1`, `v2`, `v3`, `v4`, `IvaSt`,
    `PorcStNormal`, `PorcStSimples`) ON `zovodozavu_`.`TempTabela` TO 'zovodozavu_'@'%';
-- the prices in bulk are an INSERT ... ON DUPLICATE KEY UPDATE, which needs UPDATE on every column it names
GRANT UPDATE (`id`, `IdRep`, `v1`, `v2`, `v3`, `v4`, `PorcStNormal`, `PorcStSimples`) ON `zovodozavu_`.`TempTabela` TO 'zovodozavu_'@'%';

-- grid layouts
GRANT SELECT, DELETE ON `zovodozavu_`.`config_grid_usuarios` TO 'zovodozavu_'@'%';
GRANT INSERT (`ID_USUARIO`, `ID_PESSOA`, `FORMULARIO`, `GRID`, `DEFINICOES`) ON `zovodozavu_`.`config_grid_usuarios` TO 'zovodozavu_'@'%';
GRANT UPDATE (`FORMULARIO`, `GRID`, `DEFINICOES`) ON `zovodozavu_`.`config_grid_usuarios` TO 'zovodozavu_'@'%';
