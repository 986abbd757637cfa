-- Price lists to generate, on top of the pricing fixture (representative 7: first normal
-- customer 1001 in SC, first simple-regime 1008 in PR, first with special taxation 1015).

INSERT INTO uf (id, sigla, nome) VALUES (35, 'SP', 'São Paulo'), (41, 'PR', 'Paraná'), (42, 'SC', 'Santa Catarina'),
 (51, 'MT', 'Mato Grosso');

-- Representative 9's only customer is in MT without its ST registration.
INSERT INTO cliente (id, razao_social, cnpj, estado, id_municipio, tributacao, ConsumidorFinal, codigo_representante)
VALUES (1030, 'MT sem cadastro', '30303030000130', 'MT', 5103403, '1', 0, 9);

-- 601 exempt from the promoter cost; 602 priced on its TTD cost at ICMS 12; 603 with the SP
-- benefit; 604 plain; 605 in PR with MVA and no IPI; 606 in MT. Every row: commission 5,
-- profit 10, fixed cost 3, ICMS 12, PIS 1.65, COFINS 7.6, freight 2, version 12.
INSERT INTO tabela (id, codigo_produto, produto, classificacao_fiscal, un, c1, c2, c3, c4, l1, l2, l3, l4, custofixo,
                    pis, cofins, ir, csll, frete, icms, ipi, custo, CustoTTD01, CustoMedioIncGel, tipo,
                    sequenciaTabela, quantidade, uf, UsaTTD, versao, ativo, ProdutoIsentaCustoPromotor) VALUES
 (30, 604, 'Bolacha; "Maria"', '19053100', 'CX', 5, 4, 3, 2, 10, 8, 6, 4, 3, 1.65, 7.6, 0, 0, 2, 12, 0, 10, 0, 9, 1,
  1, 12, 'SP', 0, 12, 1, 0),
 (30, 601, 'Alfajor isento', '19053100', 'CX', 5, 4, 3, 2, 10, 8, 6, 4, 3, 1.65, 7.6, 0, 0, 2, 12, 0, 10, 0, 9, 1, 2,
  12, 'SP', 0, 12, 1, 1),
 (30, 602, 'Massa TTD', '19021900', 'CX', 5, 4, 3, 2, 10, 8, 6, 4, 3, 1.65, 7.6, 0, 0, 2, 12, 0, 10, 8, 9, 1, 3, 12,
  'SP', 1, 12, 1, 0),
 (30, 603, 'Catchup beneficio SP', '21032010', 'CX', 5, 4, 3, 2, 10, 8, 6, 4, 3, 1.65, 7.6, 0, 0, 2, 12, 0, 10, 0, 9,
  1, 4, 24, 'SP', 0, 12, 1, 0),
 (31, 605, 'Molho PR', '21032010', 'CX', 5, 4, 3, 2, 10, 8, 6, 4, 3, 1.65, 7.6, 0, 0, 2, 12, 0, 10, 0, 9, 1, 1, 24,
  'PR', 0, 12, 1, 0),
 (32, 604, 'Bolacha; "Maria"', '19053100', 'CX', 5, 4, 3, 2, 10, 8, 6, 4, 3, 1.65, 7.6, 0, 0, 2, 12, 0, 10, 0, 9, 1,
  1, 12, 'XX', 0, 12, 1, 0),
 (33, 606, 'Doce MT', '17049020', 'CX', 5, 4, 3, 2, 10, 8, 6, 4, 3, 1.65, 7.6, 0, 0, 2, 12, 0, 10, 0, 9, 1, 1, 12,
  'MT', 0, 12, 1, 0);

INSERT INTO substituicao_tributaria2 (CODIGO, UF, ALIQUOTA, MVA, IVAAtacadistaMT, Beneficio43sp) VALUES
 (603, 'SP', 18, 30, NULL, 1), (605, 'PR', 19, 35, NULL, 0), (606, 'MT', 17, 50, 60, 0);

INSERT INTO tabela_RelRep (CODIGO_REP, CODIGO_TABELA, DESCRICAO) VALUES
 (7, 30, 'SP - Tabela São Paulo'), (7, 31, 'PR - Tabela Paraná'), (7, 32, 'XX - Tabela sem estado'),
 (9, 33, 'MT - Tabela Mato Grosso');
