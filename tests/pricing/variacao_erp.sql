-- Versions 12 and 13 of list 1. Every row: fixed cost 3, ICMS 12, PIS 1.65, COFINS 7.6,
-- freight 2, so the markup is commission + profit + 25.14 for the SC reseller 1001.
-- 601 dearer in 13 (profit 10 -> 12; level 3: 3 + 6 -> 3 + 9); 602 cheaper (cost 10 -> 9);
-- 603 dropped from 13; 604 with profit 0 in 12; 605 unchanged.
INSERT INTO Familias (ID, Familia) VALUES (1, 'Biscoitos');
INSERT INTO GrupoProduto (Id, Grupo) VALUES (1, 'Secos');
INSERT INTO TipoProduto (ID, Tipo) VALUES (1, 'Venda');
INSERT INTO ClassificacaoFiscal (ID, ClassificacaoFiscal) VALUES (1, 19053100);
INSERT INTO Produto (ID, Produto, fk_Familias_ID, fk_GrupoProduto_id, fk_ClassificacaoFiscal_ID) VALUES
 (601, 'Bolacha', 1, 1, 1), (602, 'Massa', 1, 1, 1), (603, 'Doce retirado', 1, 1, NULL), (604, 'Sem lucro', 1, 1, 1),
 (605, 'Igual', 1, 1, 1);
INSERT INTO TabelaPreco (id, Descricao, Estado, UsaTTD01) VALUES (1, 'SC - Matriz', 'SC', 0);
INSERT INTO TabelaVersao (id, descricao) VALUES (11, 'Versão 11'), (12, 'Versão 12'), (13, 'Versão 13');
INSERT INTO TabelaItens (fk_TabelaPreco_ID, fk_TabelaVersao, fk_Produto_ID, C1, C3, L1, L3, custo, custofixo, icms, Pis,
                         cofins, Frete) VALUES
 (1, 12, 601, 5, 3, 10, 6, 10, 3, 12, 1.65, 7.6, 2), (1, 13, 601, 5, 3, 12, 9, 10, 3, 12, 1.65, 7.6, 2),
 (1, 12, 602, 5, 3, 10, 6, 10, 3, 12, 1.65, 7.6, 2), (1, 13, 602, 5, 3, 10, 6, 9, 3, 12, 1.65, 7.6, 2),
 (1, 12, 603, 5, 3, 10, 6, 10, 3, 12, 1.65, 7.6, 2),
 (1, 12, 604, 5, 3, 0, 6, 10, 3, 12, 1.65, 7.6, 2), (1, 13, 604, 5, 3, 10, 6, 10, 3, 12, 1.65, 7.6, 2),
 (1, 12, 605, 5, 3, 10, 6, 10, 3, 12, 1.65, 7.6, 2), (1, 13, 605, 5, 3, 10, 6, 10, 3, 12, 1.65, 7.6, 2);
