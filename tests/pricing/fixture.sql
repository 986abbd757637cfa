-- Small tax, customer, price-list and freight rows for the pricing tests.

INSERT INTO Estados (id, UF, Nome) VALUES
 (42, 'SC', 'Santa Catarina'), (35, 'SP', 'São Paulo'), (33, 'RJ', 'Rio de Janeiro'), (41, 'PR', 'Paraná'),
 (31, 'MG', 'Minas Gerais'), (52, 'GO', 'Goiás'), (51, 'MT', 'Mato Grosso'), (27, 'AL', 'Alagoas'),
 (17, 'TO', 'Tocantins'), (32, 'ES', 'Espírito Santo');

-- Internal rates (origin = destination) and interstate rates. TO has no internal rate;
-- SC -> ES has no interstate rate.
INSERT INTO IcmsEstados (fk_Estados_ID_Origem, fk_Estados_ID_Destino, Aliquota) VALUES
 (42, 42, 17), (35, 35, 18), (33, 33, 20), (41, 41, 19), (31, 31, 18), (52, 52, 19), (51, 51, 17), (27, 27, 19),
 (32, 32, 17),
 (42, 35, 12), (42, 33, 12), (42, 41, 12), (42, 31, 12), (42, 52, 7), (42, 51, 7), (42, 27, 7), (42, 17, 7),
 (35, 33, 12), (35, 31, 12), (33, 35, 12), (33, 31, 12);

INSERT INTO AliquotaFCP (fk_Estado_id, Aliquota) VALUES (31, 2), (52, 2), (33, 2), (27, 1);

INSERT INTO municipio (ID, codigo, nome, id_uf, fk_estado_id) VALUES
 (4205407, 4205407, 'Florianópolis', 42, 42), (3550308, 3550308, 'São Paulo', 35, 35),
 (3304557, 3304557, 'Rio de Janeiro', 33, 33), (4106902, 4106902, 'Curitiba', 41, 41),
 (3106200, 3106200, 'Belo Horizonte', 31, 31), (5208707, 5208707, 'Goiânia', 52, 52),
 (5103403, 5103403, 'Cuiabá', 51, 51), (1721000, 1721000, 'Palmas', 17, 17), (3205309, 3205309, 'Vitória', 32, 32);

INSERT INTO cliente (id, razao_social, cnpj, estado, id_municipio, tributacao, ConsumidorFinal, codigo_representante,
                     porc_desconto_boleto) VALUES
 (1001, 'Revenda SC', '11111111000101', 'SC', 4205407, '1', 0, 7, 1.5),
 (1002, 'Pessoa MG', '12345678901', 'MG', 3106200, '1', 0, 7, 0),
 (1003, 'Consumidor MG', '22222222000102', 'MG', 3106200, '1', 1, 7, 0),
 (1004, 'Consumidor SC', '33333333000103', 'SC', 4205407, '1', 1, 7, 0),
 (1005, 'Pessoa SC', '23456789012', 'SC', 4205407, '1', 0, 7, 0),
 (1006, 'Pessoa GO', '34567890123', 'GO', 5208707, '1', 0, 7, 0),
 (1007, 'Revenda RJ', '44444444000104', 'RJ', 3304557, '1', 0, 7, 0),
 (1008, 'Simples PR', '55555555000105', 'PR', 4106902, '2', 0, 7, 0),
 (1009, 'Revenda SP', '66666666000106', 'SP', 3550308, '1', 0, 7, 0),
 (1010, 'Simples SP', '77777777000107', 'SP', 3550308, '2', 0, 7, 0),
 (1011, 'MT sem cadastro', '88888888000108', 'MT', 5103403, '1', 0, 7, 0),
 (1012, 'MT varejo', '99999999000109', 'MT', 5103403, '1', 0, 7, 0),
 (1013, 'MT atacado', '10101010000110', 'MT', 5103403, '1', 0, 7, 0),
 (1014, 'Pessoa TO', '45678901234', 'TO', 1721000, '1', 0, 7, 0),
 (1015, 'Condição especial', '12121212000112', 'SC', 4205407, '1', 0, 7, 0),
 (1016, 'Consumidor SP', '13131313000113', 'SP', 3550308, '1', 1, 7, 0),
 (1017, 'Revenda MG', '14141414000114', 'MG', 3106200, '1', 0, 7, 0),
 (1018, 'Revenda ES', '15151515000115', 'ES', 3205309, '1', 0, 7, 0),
 (1019, 'CPF com brancos', ' 56789012345', 'MG', 3106200, '1', 0, 7, 0),
 (1020, 'Estado minúsculo', '16161616000116', 'sp', 3550308, '1', 0, 7, 0);

INSERT INTO ClienteCETributacao (CodigoCliente, AlIcms, AlPis, AlCofins, AlIpi) VALUES (1015, 7, 0.65, 3, 4);
INSERT INTO SubstituicaoTributariaClienteMT (fk_cliente_id, fk_tipoAtividadeEconomica) VALUES (1012, 1), (1013, 2);
INSERT INTO ClienteAtacadoMargem (fk_cliente_id, CustoFixo, PedidoMinimo, MargemFrete, MargemComissao, MargemPromotor)
VALUES (1001, 2, 500, 1, 0.5, 0.3);

INSERT INTO FreteTransferenciaFilialRJ (Estado, AlFrete) VALUES ('MG', 3), ('SP', 2), ('PR', 2.5), ('SC', 2);
INSERT INTO CustoFixoFilialRJ (id, CustoFixo) VALUES (1, 1.5);

-- MVA per product and state; product 502 has none, 504 has two rows for SP.
INSERT INTO substituicao_tributaria2 (CODIGO, UF, ALIQUOTA, MVA, IVAAtacadistaMT, Beneficio43sp) VALUES
 (501, 'RJ', 20, 40, NULL, 0), (501, 'SP', 18, 30, NULL, 1), (501, 'PR', 19, 35, NULL, 0),
 (501, 'MT', 17, 50, 60, 0), (501, 'AL', 19, 45, NULL, 0), (501, 'ES', 17, 35, NULL, 0),
 (503, 'SP', 18, 30, NULL, 0), (503, 'MG', 18, 30, NULL, 0),
 (504, 'SP', 18, 30, NULL, 0), (504, 'SP', 18, 31, NULL, 0);

INSERT INTO IncentivoAlIcmsStDestinatario (fk_produto_id, Estado, ValidadeIncentivo, ReducaoAliquota) VALUES
 (503, 'SP', CURDATE() + INTERVAL 30 DAY, 4),
 (501, 'RJ', CURDATE() + INTERVAL 30 DAY, 3),
 (503, 'MG', CURDATE(), 5);

-- List 1 (SC) and list 2 (PR). Product 503 is in both; its first row (lowest cod) has IPI 10.
INSERT INTO tabela (cod, id, codigo_produto, produto, classificacao_fiscal, un, c1, c2, c3, c4, l1, l2, l3, l4,
                    custofixo, pis, cofins, ir, csll, frete, icms, ipi, custo, CustoTTD01, tipo, sequenciaTabela,
                    quantidade, familia, libera_calculo_verba, uf, UsaTTD, versao, ativo) VALUES
 (1, 1, 501, 'Produto 501', '21069010', 'CX', 5, 4, 3, 2, 10, 8, 6, 4, 3, 1.65, 7.6, 0, 0, 2, 12, 0, 10, 8, 1, 2, 12,
  'massas', 0, 'SC', 1, 12, 1),
 (2, 1, 503, 'Produto 503', '19021900', 'CX', 6, 5, 4, 3, 12, 10, 8, 6, 3, 1.65, 7.6, 0, 0, 2, 12, 10, 20, 0, 2, 1,
  6, 'massas', 1, 'SC', 0, 12, 1),
 (3, 1, 502, 'Produto 502 inativo', '19021900', 'CX', 5, 4, 3, 2, 10, 8, 6, 4, 3, 1.65, 7.6, 0, 0, 2, 12, 0, 10, 0,
  1, 3, 12, 'massas', 0, 'SC', 0, 12, 0),
 (4, 2, 503, 'Produto 503', '19021900', 'CX', 6, 5, 4, 3, 12, 10, 8, 6, 3, 1.65, 7.6, 0, 0, 2, 12, 5, 21, 0, 2, 1, 6,
  'massas', 1, 'PR', 0, 12, 1);

INSERT INTO tabela_RelRep (CODIGO_REP, CODIGO_TABELA, DESCRICAO) VALUES
 (7, 1, 'SC - Tabela Matriz'), (8, 2, 'PR - Tabela Paraná'), (8, 1, 'SC - Tabela Matriz');

-- Carriers: 1 and 14 have customer prices; 20-24 calculate by model from their tables.
INSERT INTO PessoaTransportadora (id, Nome, tipoCalculofrete, tipoCalculoFreteModelo, fk_tipoCalculofrete,
                                  fk_tipoCalculoFreteModelo_id) VALUES
 (1, 'Transportadora Um', 3, 1, 3, 1), (14, 'Transportadora Quatorze', 3, 1, 3, 1), (20, 'Modelo 1', 3, 1, 3, 1),
 (21, 'Modelo 2', 3, 2, 3, 2), (22, 'Modelo 6', 3, 6, 3, 6), (23, 'Modelo 3', 3, 3, 3, 3),
 (24, 'Modelo 1 sem mínimo', 3, 1, 3, 1);

INSERT INTO TabelaTransportadora (id, fk_PessoaTransportadora_id, Descricao, FreteMinimo, Gris, Porcentagem, ALIcms) VALUES
 (1, 20, 'Modelo 1 SC', 30, 0.15, 2, 12), (2, 21, 'Modelo 2 SC', 0, 0.3, 2, 0), (3, 22, 'Modelo 6 SC', 30, 0, 2, 0),
 (4, 23, 'Modelo 3 SC', 30, 0, 2, 0), (5, 24, 'Modelo 1 SC sem mínimo', 0, 0, 2, 0),
 (6, 1, 'Transportadora Um SC', 30, 0, 2, 0);

INSERT INTO MunicipiosTabelaTransportadora (fk_TabelaTransportadora_id, fk_Municipio_id, ativo) VALUES
 (1, 4205407, 1), (2, 4205407, 1), (3, 4205407, 1), (4, 4205407, 1), (5, 4205407, 1), (6, 4205407, 1),
 (1, 3550308, 0);

INSERT INTO TabelaPrecoTransportadoraPessoa (fk_Pessoa_id, fk_PessoaTransportadora_id, porcentagem, alicms, minimo, gris)
VALUES (1001, 1, 2, 12, 30, 0.5), (1001, 14, 2, 12, 30, 0.5), (1001, 20, 2, 12, 30, 0.5), (1009, 1, 2, 12, 30, 0);
