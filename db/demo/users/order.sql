-- Database user of the main profile (order database "zovodozavu_"). Idempotent.
-- Only what the client's statements need: SELECT on what it reads, writes only on the
-- tables it changes, and temporary tables for the price-variation result.

CREATE USER IF NOT EXISTS 'zovodozavu_'@'%' IDENTIFIED BY 'zovodozavu-demo';
ALTER USER 'zovodozavu_'@'%' IDENTIFIED BY 'zovodozavu-demo';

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
GRANT SELECT ON `zovodozavu_`.`representante` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`SubstituicaoTributariaClienteMT` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`substituicao_tributaria2` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`tabela` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`TabelaPrecoTransportadoraPessoa` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`TabelaTransportadora` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`tabela_RelRep` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`uf` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`usuario` TO 'zovodozavu_'@'%';
GRANT SELECT ON `zovodozavu_`.`viewClientesAtacado` TO 'zovodozavu_'@'%';

-- customers: registration inserts, the new-customer list deletes
GRANT SELECT, INSERT, DELETE ON `zovodozavu_`.`cliente` TO 'zovodozavu_'@'%';

-- orders: saving, editing (delete and copy back), duplicating, transmitting (update)
GRANT SELECT, INSERT, UPDATE, DELETE ON `zovodozavu_`.`pedido` TO 'zovodozavu_'@'%';
GRANT SELECT, INSERT, DELETE ON `zovodozavu_`.`itens_pedido` TO 'zovodozavu_'@'%';
GRANT SELECT, INSERT, DELETE ON `zovodozavu_`.`brinde` TO 'zovodozavu_'@'%';
GRANT SELECT, INSERT, DELETE ON `zovodozavu_`.`troca` TO 'zovodozavu_'@'%';

-- working tables of the order screen and of the price-list generation
GRANT SELECT, INSERT, UPDATE, DELETE ON `zovodozavu_`.`temp_itens_pedido` TO 'zovodozavu_'@'%';
GRANT SELECT, INSERT, DELETE ON `zovodozavu_`.`temp_brinde` TO 'zovodozavu_'@'%';
GRANT SELECT, INSERT, DELETE ON `zovodozavu_`.`temp_troca` TO 'zovodozavu_'@'%';
GRANT SELECT, INSERT, UPDATE, DELETE ON `zovodozavu_`.`TempTabela` TO 'zovodozavu_'@'%';

-- grid layouts
GRANT SELECT, INSERT, UPDATE, DELETE ON `zovodozavu_`.`config_grid_usuarios` TO 'zovodozavu_'@'%';
