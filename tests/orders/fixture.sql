-- Order rows on top of the pricing fixture: terms, history, more products in list 1 (SC)
-- and list 2 (PR), a list 3 for GO, direct delivery and surcharge customers.
INSERT INTO prazo (codigo, descricao, juros, parcelas, ativo) VALUES
 (1, '01 DIAS', 0, 1, 'S'), (2, '30 DIAS', 1.5, 1, 'S'), (3, '30/60/90 DIAS', 2.5, 3, 'S'),
 (4, '30/60 DIAS', 2, 2, 'N'), (5, '15 DIAS', 0.5, 1, 'S');
INSERT INTO config (id, versao_desktop, ValorMinimoBoleto) VALUES (1, '1.0', 500);

UPDATE cliente SET porc_desc_frete = 2, val_min_ped_desc_frete = 800 WHERE id = 1001;
UPDATE cliente SET PorcAcrescimo = 3 WHERE id = 1005;

INSERT INTO hist_venda (DATA, CODCLI, CODPRO, QUANT, UNIT, PORCOM) VALUES
 ('2024-01-10', 1001, 501, 4, 25.5, 5), ('2024-03-10', 1001, 501, 6, 26.75, 4), ('2024-02-10', 1001, 503, 1, 30, 6);

-- List 1 sequence: 503, 501, 502 (inactive), 505, 506, 507, 508. 505 is marketing, 506 a gift,
-- 507 exempt from the promoter cost and sold below the list, 508 sold by half boxes.
UPDATE tabela SET vende_fracao = 2 WHERE cod = 1;
INSERT INTO tabela (cod, id, codigo_produto, produto, classificacao_fiscal, un, c1, c2, c3, c4, l1, l2, l3, l4,
                    custofixo, pis, cofins, ir, csll, frete, icms, ipi, custo, CustoTTD01, tipo, sequenciaTabela,
                    quantidade, familia, libera_calculo_verba, uf, UsaTTD, versao, ativo, ProdutoIsentaCustoPromotor,
                    LiberaVendaAbaixoTabela, TravaPreco, vende_fracao) VALUES
 (10, 1, 505, 'Display 505', '49119900', 'UN', 0, 0, 0, 0, 5, 5, 5, 5, 3, 1.65, 7.6, 0, 0, 2, 12, 0, 4, 0, 3, 4, 1,
  'Produtos Marketing', 0, 'SC', 0, 12, 1, 0, 0, 0, 0),
 (11, 1, 506, 'Brinde 506', '19021900', 'UN', 0, 0, 0, 0, 5, 5, 5, 5, 3, 1.65, 7.6, 0, 0, 2, 12, 0, 4, 0, 3, 5, 1,
  'Brindes', 0, 'SC', 0, 12, 1, 0, 0, 0, 0),
 (12, 1, 507, 'Produto 507', '19021900', 'CX', 5, 4, 3, 2, 10, 8, 6, 4, 3, 1.65, 7.6, 1, 1, 2, 12, 5, 15, 0, 1, 6,
  12, 'massas', 1, 'SC', 0, 12, 1, 1, 1, 0, 0),
 (13, 1, 508, 'Produto 508', '19021900', 'FD', 5, 4, 3, 2, 10, 8, 6, 4, 3, 1.65, 7.6, 0, 0, 2, 12, 0, 12, 0, 2, 7,
  12, 'massas', 1, 'SC', 0, 12, 1, 0, 0, 0, 1),
 (14, 2, 501, 'Produto 501', '21069010', 'CX', 5, 4, 3, 2, 10, 8, 6, 4, 3, 1.65, 7.6, 0, 0, 2, 12, 0, 10, 8, 1, 2,
  12, 'massas', 1, 'PR', 1, 12, 1, 0, 0, 0, 1),
 (15, 3, 501, 'Produto 501', '21069010', 'CX', 5, 4, 3, 2, 10, 8, 6, 4, 3, 1.65, 7.6, 0, 0, 2, 12, 0, 10, 8, 1, 1,
  12, 'massas', 1, 'GO', 1, 12, 1, 0, 0, 0, 1),
 (16, 3, 503, 'Produto 503', '19021900', 'CX', 6, 5, 4, 3, 12, 10, 8, 6, 3, 1.65, 7.6, 0, 0, 2, 12, 10, 20, 0, 2, 2,
  6, 'massas', 1, 'GO', 0, 12, 1, 0, 0, 0, 1);

INSERT INTO tabela_RelRep (CODIGO_REP, CODIGO_TABELA, DESCRICAO) VALUES (7, 3, 'GO - Tabela Goiás');

-- Header: states, terms of the customers, fixed lists, a locked-price customer, free-zone
-- customers, carriers and a saved order with customer-paid freight.
INSERT INTO uf (id, sigla) VALUES (42, 'SC'), (35, 'SP'), (33, 'RJ'), (41, 'PR'), (31, 'MG'), (52, 'GO'), (51, 'MT'),
 (27, 'AL'), (17, 'TO'), (32, 'ES');
UPDATE cliente SET codigo_prazo = 3, email_nfe = 'nfe@revenda.com.br' WHERE id = 1001;
UPDATE cliente SET codigo_prazo = 2 WHERE id <> 1001;
UPDATE cliente SET codigo_tabela = 1 WHERE id = 1001;
UPDATE cliente SET codigo_tabela = 2 WHERE id = 1005;
UPDATE cliente SET codigo_representante = 8 WHERE id = 1008;
UPDATE cliente SET tipo = 'D' WHERE id = 1017;
UPDATE tabela SET ValidaCliente = 1 WHERE id = 3;
INSERT INTO ClienteZFM (CodigoCliente, IsencaoICMS, IsencaoIPI, IsencaoPis, IsencaoCofins) VALUES
 (1009, 0, 0, 0, 0), (1010, 1, 0, 0, 1);
INSERT INTO PessoaRepresentanteTransportadora (fk_PessoaRepresentante_id, fk_PessoaTransportadora_id) VALUES
 (7, 14), (7, 1);
INSERT INTO pedido (id_cliente, status, id_representante, FreteContaCliente) VALUES
 (1007, 'G', 7, 1), (1009, 'E', 7, 1);
