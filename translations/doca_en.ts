<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>Dialogs</name>
    <message>
        <source>Aviso</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmation</translation>
    </message>
</context>
<context>
    <name>ILabelSteps</name>
    <message>
        <source>Etapa de produção da etiqueta não disponível: %1</source>
        <translation>Label production step not available: %1</translation>
    </message>
</context>
<context>
    <name>ProductionLabelSteps</name>
    <message>
        <source>Ordem de Produção não informada!<byte value="xd"/>É necessário Informar!</source>
        <translation>Production Order not given!<byte value="xd"/>It must be given!</translation>
    </message>
    <message>
        <source>Informe o Lote!</source>
        <translation>Enter the Lot!</translation>
    </message>
    <message>
        <source>Informe o Produto!</source>
        <translation>Enter the Product!</translation>
    </message>
    <message>
        <source>Informe a Quantidade de Peças!</source>
        <translation>Enter the Number of Pieces!</translation>
    </message>
    <message>
        <source>Tara inválida, não pode ser negativa!</source>
        <translation>Invalid tare, it cannot be negative!</translation>
    </message>
    <message>
        <source>Peso inválido!<byte value="xd"/>Peso 0(zerado)!</source>
        <translation>Invalid weight!<byte value="xd"/>Weight 0 (zero)!</translation>
    </message>
    <message>
        <source>Item em Pausa!</source>
        <translation>Item paused!</translation>
    </message>
    <message>
        <source>Item já concluído!</source>
        <translation>Item already finished!</translation>
    </message>
    <message>
        <source>Peso do retorno Matéria-Prima, ultrapassou o item programado na OP!</source>
        <translation>The raw-material return weight exceeded the item planned in the PO!</translation>
    </message>
    <message>
        <source>Idioma não cadastrado para o produto selecionado!</source>
        <translation>Language not registered for the selected product!</translation>
    </message>
    <message>
        <source>Ordem de Produção não Iniciada pelo Controle de Produção!</source>
        <translation>Production Order not Started by Production Control!</translation>
    </message>
    <message>
        <source>Rastreabilidade Ativada para esta OP!<byte value="xd"/><byte value="xd"/>Quantidade de Peças informada (%1) ultrapassou a quantidade restante possível(%2) em Relação a Matéria Prima que Entrou na Produção!</source>
        <translation>Traceability is on for this production order!<byte value="xd"/><byte value="xd"/>Number of pieces entered (%1) exceeds the remaining possible quantity (%2) for the raw material that entered production!</translation>
    </message>
    <message>
        <source>É necessário parametrizar o Código de Fábrica no Cadastro de Linhas de Produção! Linha código =&gt; %1</source>
        <translation>The Factory Code must be set in the Production Lines register! Line code =&gt; %1</translation>
    </message>
    <message>
        <source>Quantidade inferior à quantidade mínima exigida para cada caixa!<byte value="xd"/>( Mínimo: %1 )</source>
        <translation>Quantity below the minimum required for each box!<byte value="xd"/>( Minimum: %1 )</translation>
    </message>
    <message>
        <source>Quantidade superior à quantidade máxima permitida para cada caixa! ( Máximo: %1 )</source>
        <translation>Quantity above the maximum allowed for each box! ( Maximum: %1 )</translation>
    </message>
    <message>
        <source>Operação não permitida! Já existe lançamento de produção manual para este produto %1 e OP %2 !</source>
        <translation>Operation not allowed! There is already a manual production entry for product %1 and PO %2 !</translation>
    </message>
    <message>
        <source>Peso inválido!<byte value="xd"/>Deve estar entre %1 Kg e %2 Kg</source>
        <translation>Invalid weight!<byte value="xd"/>It must be between %1 Kg and %2 Kg</translation>
    </message>
    <message>
        <source>Data de Produção(%1) inválida!!<byte value="xd"/>A maior data possível setada nos parâmetros de Materiais (parâmetro &quot;Dias Futuro Estoque&quot;) é %2.<byte value="xd"/>Altere o parâmetro ou modifique a data de produção na Ordem de Produção.</source>
        <translation>Production Date(%1) invalid!!<byte value="xd"/>The latest date allowed by the Materials parameters (parameter &quot;Future Stock Days&quot;) is %2.<byte value="xd"/>Change the parameter or the production date in the Production Order.</translation>
    </message>
    <message>
        <source>Data de Validade(%1) inválida!!</source>
        <translation>Expiry Date(%1) invalid!!</translation>
    </message>
    <message>
        <source>Rendimento ativado!!!<byte value="xd"/>Produto %1 não possui &quot;parâmetro de rendimento&quot; cadastrado.<byte value="xd"/>Processo abortado!</source>
        <translation>Yield is on!!!<byte value="xd"/>Product %1 has no &quot;yield parameter&quot; registered.<byte value="xd"/>Process aborted!</translation>
    </message>
    <message>
        <source>Atenção! Saldo a produzir insuficiente! Quantidade recepcionada: %1 Kg, Quantidade Produzida %2 Kg. Ordem de Recebimento %3 de %4 ID. Rastreio: %5</source>
        <translation>Attention! Not enough balance to produce! Quantity received: %1 Kg, quantity produced %2 Kg. Receiving order %3 of %4 Trace ID: %5</translation>
    </message>
    <message>
        <source>Atenção! Não há saldo para realizar o Retorno de Estoque. Para esta operação é necessário que exista ao menos %1Kg lançados na Entrada da Produção !</source>
        <translation>Attention! There is no balance for the stock return. This operation needs at least %1Kg entered as production input!</translation>
    </message>
    <message>
        <source>Problemas ao gerar Etiqueta Testeira! <byte value="xd"/>%1</source>
        <translation>Problems generating the label! <byte value="xd"/>%1</translation>
    </message>
</context>
<context>
    <name>TDecodificaEtiqueta</name>
    <message>
        <source>Problema ao Obter os &quot;Decimais&quot; dos pesos !</source>
        <translation>Problem getting the &quot;Decimals&quot; of the weights !</translation>
    </message>
    <message>
        <source>Peso do produto deve ser maior que zero!</source>
        <translation>The product weight must be greater than zero!</translation>
    </message>
    <message>
        <source>Problemas ao obter a &quot;Tara Caixa&quot; !</source>
        <translation>Problems getting the &quot;Box Tare&quot; !</translation>
    </message>
    <message>
        <source>Problemas ao obter a &quot;Tara Embalagem&quot; !</source>
        <translation>Problems getting the &quot;Packaging Tare&quot; !</translation>
    </message>
    <message>
        <source>Data inválida!</source>
        <translation>Invalid date!</translation>
    </message>
    <message>
        <source>Problemas ao pegar o número da caixa do Código de barras de %1 posições!</source>
        <translation>Problems getting the box number from the Barcode of %1 positions!</translation>
    </message>
    <message>
        <source>Número da caixa (%1) inválido!<byte value="xd"/>Código de Barras de %2 posições exige caixa com %3 dígitos.</source>
        <translation>Invalid box number (%1)!<byte value="xd"/>A Barcode of %2 positions requires a box of %3 digits.</translation>
    </message>
    <message>
        <source>É necessário parametrizar o Código de Barras no Parâmetros de Código de Barra!
<byte value="xd"/>Código de Barras lido com %1 posições.</source>
        <translation>The Barcode must be set up in the Barcode Parameters!
<byte value="xd"/>Barcode read with %1 positions.</translation>
    </message>
</context>
<context>
    <name>TF_ConfiguraPortaSerial</name>
    <message>
        <source>Configuração da Porta Serial</source>
        <translation>Serial Port Settings</translation>
    </message>
    <message>
        <source>&amp;Porta</source>
        <translation>&amp;Port</translation>
    </message>
    <message>
        <source>&amp;Velocidade (bits/s)</source>
        <translation>&amp;Speed (bits/s)</translation>
    </message>
    <message>
        <source>Bits de &amp;dados</source>
        <translation>&amp;Data bits</translation>
    </message>
    <message>
        <source>P&amp;aridade</source>
        <translation>P&amp;arity</translation>
    </message>
    <message>
        <source>Nenhuma</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Ímpar</source>
        <translation>Odd</translation>
    </message>
    <message>
        <source>Par</source>
        <translation>Even</translation>
    </message>
    <message>
        <source>Marca</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>Espaço</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Bits de pa&amp;rada</source>
        <translation>S&amp;top bits</translation>
    </message>
    <message>
        <source>1,5</source>
        <translation>1.5</translation>
    </message>
    <message>
        <source>Controle de &amp;fluxo</source>
        <translation>&amp;Flow control</translation>
    </message>
    <message>
        <source>Nenhum</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Hardware</source>
        <translation>Hardware</translation>
    </message>
    <message>
        <source>Software</source>
        <translation>Software</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Informe a porta serial.</source>
        <translation>Enter the serial port.</translation>
    </message>
</context>
<context>
    <name>TF_ConsultaPallet</name>
    <message>
        <source>Consulta Pallet</source>
        <translation>Pallet Query</translation>
    </message>
    <message>
        <source>Pallet</source>
        <translation>Pallet</translation>
    </message>
    <message>
        <source>F4-Consulta</source>
        <translation>F4-Search</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>F2-&amp;Sair</source>
        <translation>F2-&amp;Exit</translation>
    </message>
    <message>
        <source>ENDEREÇO</source>
        <translation>ADDRESS</translation>
    </message>
    <message>
        <source>&lt;Todos&gt;</source>
        <translation>&lt;All&gt;</translation>
    </message>
</context>
<context>
    <name>TF_DevolucaoEntradaFisica</name>
    <message>
        <source>Entrada Física de Devoluções</source>
        <translation>Physical Receiving of Returns</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Abertos</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Recepção Encerradas</source>
        <translation>Receiving Closed</translation>
    </message>
    <message>
        <source>Processo Finalizado</source>
        <translation>Process Finished</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Localiza</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Boletim Ocorrência</source>
        <translation>Occurrence Bulletin</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Fantasia</source>
        <translation>Trade Name</translation>
    </message>
    <message>
        <source>Nota Devolução</source>
        <translation>Return Invoice</translation>
    </message>
    <message>
        <source>En&amp;cerrar</source>
        <translation>&amp;Close receiving</translation>
    </message>
    <message>
        <source>Encerrar</source>
        <translation>Close receiving</translation>
    </message>
    <message>
        <source>Encerrar Entrada Física</source>
        <translation>Close Physical Receiving</translation>
    </message>
    <message>
        <source>Desfaz En&amp;cerrar</source>
        <translation>Undo &amp;Close</translation>
    </message>
    <message>
        <source>Desfaz Encerrar</source>
        <translation>Undo Close</translation>
    </message>
    <message>
        <source>Desfaz Encerramento Entrada Física</source>
        <translation>Undo Closing of Physical Receiving</translation>
    </message>
    <message>
        <source>Entrada Física de Devolução Encerrada !!!</source>
        <translation>Physical Receiving of Return Closed !!!</translation>
    </message>
    <message>
        <source>Será possível somente visualizar os dados.</source>
        <translation>The data can only be viewed.</translation>
    </message>
    <message>
        <source>.:: Informação ::.</source>
        <translation>.:: Information ::.</translation>
    </message>
    <message>
        <source>Não é permitido excluir uma Entrada Física de Devolução já encerrada!</source>
        <translation>A closed Physical Receiving of Return may not be deleted!</translation>
    </message>
    <message>
        <source>Atenção! Veículo não localizado. Verifique!</source>
        <translation>Attention! Vehicle not found. Please check!</translation>
    </message>
    <message>
        <source>Atenção! Veículo encontra-se Inativo no sistema. Verifique!</source>
        <translation>Attention! The Vehicle is Inactive in the system. Please check!</translation>
    </message>
    <message>
        <source>Atenção! É necessário informar o Boletim de Ocorrência.</source>
        <translation>Attention! The Occurrence Bulletin is required.</translation>
    </message>
    <message>
        <source>A Nota Entrada está divergente com esta Recepção Física! Verifique!</source>
        <translation>The Entry Invoice differs from this Physical Receiving! Please check!</translation>
    </message>
    <message>
        <source>Operação não permitida! Para encerrar a recepção devem haver itens recepcionados.</source>
        <translation>Operation not allowed! Closing the receiving requires received items.</translation>
    </message>
    <message>
        <source>Operação não permitida! Para encerrar a recepção todos Items da Devolucao, Precisam ter Etiquetas Lidas.</source>
        <translation>Operation not allowed! To close the receiving every Item of the Return must have its Labels Read.</translation>
    </message>
    <message>
        <source>Confirma encerramento ?</source>
        <translation>Confirm closing?</translation>
    </message>
    <message>
        <source>Confirma desfazer encerramento ?</source>
        <translation>Confirm undoing the closing?</translation>
    </message>
    <message>
        <source>Não é possível desfazer o Encerramento, pois a Nota de Entrada já esta Fechada!</source>
        <translation>The Closing cannot be undone: the Entry Invoice is already Closed!</translation>
    </message>
    <message>
        <source>Não é possível desfazer o Encerramento, pois a Recepção Física foi gerada automaticamente pelo cadastro de Boletim de Ocorrência!</source>
        <translation>The Closing cannot be undone: the Physical Receiving was generated automatically by the Occurrence Bulletin registration!</translation>
    </message>
    <message>
        <source>Data inválida: %1. Verifique!</source>
        <translation>Invalid date: %1. Please check!</translation>
    </message>
    <message>
        <source>Atenção! Não é possível gravar a Entrada Física de Devoluções com a Data inferior a Data Entrada da Nota Fiscal! Nota Entrada %1 Data Entrada: %2. Verifique!</source>
        <translation>Attention! The Physical Receiving of Returns cannot be saved with a Date before the Entry Date of the Invoice! Entry Invoice %1 Entry Date: %2. Please check!</translation>
    </message>
    <message>
        <source>É necessário Encerrar os seguintes Pallets antes de Encerrar a Entrada Física: %1. Por favor, verifique!</source>
        <translation>The following Pallets must be Closed before Closing the Physical Receiving: %1. Please check!</translation>
    </message>
    <message>
        <source>Erro ao comunicar com o WebHooks <byte value="xd"/>%1</source>
        <translation>Error communicating with the WebHooks <byte value="xd"/>%1</translation>
    </message>
    <message>
        <source>O WebHooks recebeu a notificação do lote %1, mas o log da integração não foi gravado:<byte value="xd"/>%2</source>
        <translation>The WebHooks received the notification of lot %1, but the integration log was not written:<byte value="xd"/>%2</translation>
    </message>
    <message>
        <source>Lote %1: %2 de %3 caixas, %4 de %5 kg</source>
        <translation>Lot %1: %2 of %3 boxes, %4 of %5 kg</translation>
    </message>
</context>
<context>
    <name>TF_DevolucaoEntradaFisicaDetalhe</name>
    <message>
        <source>Detalhe Entrada Física de Devoluções</source>
        <translation>Physical Receiving of Returns Detail</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Boletim de Ocorrência</source>
        <translation>Occurrence Bulletin</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Nota Devolução</source>
        <translation>Return Invoice</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Motorista/Entregador</source>
        <translation>Driver/Deliverer</translation>
    </message>
    <message>
        <source>Transportadora</source>
        <translation>Carrier</translation>
    </message>
    <message>
        <source>Veículo</source>
        <translation>Vehicle</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>Plate</translation>
    </message>
    <message>
        <source>Inclui Item</source>
        <translation>Add Item</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>No. Caixa</source>
        <translation>Box No.</translation>
    </message>
    <message>
        <source>SIF</source>
        <translation>SIF</translation>
    </message>
    <message>
        <source>Produção</source>
        <translation>Production</translation>
    </message>
    <message>
        <source>Pedido</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Cod.</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>Atenção! Boletim de Ocorrência não encontrado ou não esta marcado que possui Recepção Física. Por favor, verifique!</source>
        <translation>Attention! Occurrence Bulletin not found or not marked for Physical Receiving. Please check!</translation>
    </message>
    <message>
        <source>Recepção Física já cadastrada para este Boletim de Ocorrência!</source>
        <translation>Physical Receiving already registered for this Occurrence Bulletin!</translation>
    </message>
    <message>
        <source>O Motivo da devolução informado neste item é referente a quebra de peso. Não é possível </source>
        <translation>The return Reason given for this item is a weight break. It is not possible </translation>
    </message>
    <message>
        <source>fazer a recepção física. Confirme este motivo nos itens do Boletim de Ocorrência!</source>
        <translation>to receive it physically. Confirm this reason in the items of the Occurrence Bulletin!</translation>
    </message>
    <message>
        <source>A recepção de produtos não está disponível.</source>
        <translation>Product receiving is not available.</translation>
    </message>
</context>
<context>
    <name>TF_DevolucaoEntradaFisicaDetalheProduto</name>
    <message>
        <source>Detalhe Entrada Física de Devoluções</source>
        <translation>Returns Physical Entry Detail</translation>
    </message>
    <message>
        <source> - Estação de Trabalho: </source>
        <translation> - Workstation: </translation>
    </message>
    <message>
        <source>Balança</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Scanner</source>
        <translation>Scanner</translation>
    </message>
    <message>
        <source>&amp;Carregar GRF</source>
        <translation>&amp;Load GRF</translation>
    </message>
    <message>
        <source>Carregar GRF</source>
        <translation>Load GRF</translation>
    </message>
    <message>
        <source>Confirma Peso</source>
        <translation>Confirm Weight</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Qtde</source>
        <translation>Qty</translation>
    </message>
    <message>
        <source>No. Caixa</source>
        <translation>Box No.</translation>
    </message>
    <message>
        <source>SIF</source>
        <translation>SIF</translation>
    </message>
    <message>
        <source>Produção</source>
        <translation>Production</translation>
    </message>
    <message>
        <source>Forma Entrada</source>
        <translation>Entry Form</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>Pesagens</source>
        <translation>Weighings</translation>
    </message>
    <message>
        <source>Itens</source>
        <translation>Items</translation>
    </message>
    <message>
        <source>Etiquetas</source>
        <translation>Labels</translation>
    </message>
    <message>
        <source>Atenção! Filtros Dinâmicos Desabilitados, clique com o botão direito do mouse para ativá-lo!</source>
        <translation>Attention! Dynamic filters disabled, right-click to enable them!</translation>
    </message>
    <message>
        <source> ainda não está disponível.</source>
        <translation> is not available yet.</translation>
    </message>
    <message>
        <source>Operação não permitida para a Versão 2 de Controle de Estoque!</source>
        <translation>Operation not allowed for Stock Control Version 2!</translation>
    </message>
    <message>
        <source>O Produto </source>
        <translation>Product </translation>
    </message>
    <message>
        <source> está configurado como Movimentação Produto Autmático Sem código de Barras, será possível utilizar somente a opção Balança!</source>
        <translation> is set up as Automatic Product Movement Without Barcode, only the Scale option can be used!</translation>
    </message>
    <message>
        <source>Motivo de Devolução não cadastrado no Sistema!</source>
        <translation>Return reason not registered in the System!</translation>
    </message>
    <message>
        <source>&lt; Nenhum &gt;</source>
        <translation>&lt; None &gt;</translation>
    </message>
    <message>
        <source>Idioma informado não encontrado!</source>
        <translation>Language not found!</translation>
    </message>
    <message>
        <source>Atenção! Almoxarifado não cadastrado ou inativo no sistema! </source>
        <translation>Attention! Store room not registered or inactive in the system! </translation>
    </message>
    <message>
        <source>Produto não cadastrado como carne com osso!</source>
        <translation>Product not registered as bone-in meat!</translation>
    </message>
    <message>
        <source>O Produto escolhido não é um Produto de Composição!</source>
        <translation>The chosen product is not a Composition Product!</translation>
    </message>
    <message>
        <source>Atenção! Usuário sem permissão para Expedição Manual!!</source>
        <translation>Attention! User without permission for Manual Shipping!!</translation>
    </message>
    <message>
        <source>Não foi possível abrir a porta de comunicação: </source>
        <translation>Could not open the communication port: </translation>
    </message>
    <message>
        <source>Balança não conectada</source>
        <translation>Scale not connected</translation>
    </message>
    <message>
        <source>Erro na Rotina de Pesagem Genérica. Erro:</source>
        <translation>Error in the Generic Weighing Routine. Error:</translation>
    </message>
    <message>
        <source>Boletim de Ocorrência</source>
        <translation>Occurrence Bulletin</translation>
    </message>
    <message>
        <source>Devolução - Entrada Física</source>
        <translation>Return - Physical Entry</translation>
    </message>
    <message>
        <source>Etiqueta</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Paletizar</source>
        <translation>Palletize</translation>
    </message>
    <message>
        <source>Porta Impressora</source>
        <translation>Printer Port</translation>
    </message>
    <message>
        <source>Imprimir Etiqueta</source>
        <translation>Print Label</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Quantidade Peças</source>
        <translation>Piece Count</translation>
    </message>
    <message>
        <source>Data Produção</source>
        <translation>Production Date</translation>
    </message>
    <message>
        <source>Data Abate</source>
        <translation>Slaughter Date</translation>
    </message>
    <message>
        <source>Data Validade</source>
        <translation>Expiry Date</translation>
    </message>
    <message>
        <source>Almoxarifado</source>
        <translation>Store Room</translation>
    </message>
    <message>
        <source>Idioma</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Peso Bruto</source>
        <translation>Gross Weight</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tare</translation>
    </message>
    <message>
        <source>Líquido</source>
        <translation>Net</translation>
    </message>
    <message>
        <source>Aguardando Pesagem...</source>
        <translation>Waiting for Weighing...</translation>
    </message>
    <message>
        <source>F5 - &amp;Confirma</source>
        <translation>F5 - &amp;Confirm</translation>
    </message>
    <message>
        <source>Pesagem Automática</source>
        <translation>Automatic Weighing</translation>
    </message>
    <message>
        <source>Gancheira</source>
        <translation>Hook Rack</translation>
    </message>
    <message>
        <source>Etiq. Pallet</source>
        <translation>Pallet Label</translation>
    </message>
    <message>
        <source>CodBar</source>
        <translation>Barcode</translation>
    </message>
    <message>
        <source>Exclui Item</source>
        <translation>Remove Item</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Visualizar</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Visualizar a última etiqueta impressa</source>
        <translation>Preview the last label printed</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>A&amp;tivar Filtros</source>
        <translation>&amp;Enable Filters</translation>
    </message>
    <message>
        <source>Atenção! É para realizar Paletização é necessário configurar a Impressora nos Parametros de Produto/Estação de Trabalho/Impressoras. Por favor, verifique!</source>
        <translation>Attention! To palletize, the Printer must be set up in Product Parameters/Workstation/Printers. Please check!</translation>
    </message>
    <message>
        <source>Para leitura de etiquetas de pallet, é necessário habilitar a opção &quot;Pallet&quot;</source>
        <translation>To read pallet labels, the &quot;Pallet&quot; option must be enabled</translation>
    </message>
    <message>
        <source>Código de barras do Pallet inválido</source>
        <translation>Invalid Pallet barcode</translation>
    </message>
    <message>
        <source>É necessário informar a &quot;Porta&quot; para impressão da etiqueta do novo Pallet!</source>
        <translation>The &quot;Port&quot; for printing the label of the new Pallet must be given!</translation>
    </message>
    <message>
        <source>Atenção! Pallet Inválido!</source>
        <translation>Attention! Invalid Pallet!</translation>
    </message>
    <message>
        <source>Atenção! O Pallet informado já foi lido!</source>
        <translation>Attention! The given Pallet has already been read!</translation>
    </message>
    <message>
        <source>Atenção! Pallet Vazio!</source>
        <translation>Attention! Empty Pallet!</translation>
    </message>
    <message>
        <source>Atenção! SIF não permitido!</source>
        <translation>Attention! SIF not allowed!</translation>
    </message>
    <message>
        <source>Os produtos vendidos pertencem ao(s) SIF(s):  </source>
        <translation>The products sold belong to SIF(s):  </translation>
    </message>
    <message>
        <source>Atenção SIF não informado! Vefique!</source>
        <translation>Attention SIF not given! Please check!</translation>
    </message>
    <message>
        <source>Atenção! Os pedidos refaturados a partir do pedido </source>
        <translation>Attention! The orders re-invoiced from order </translation>
    </message>
    <message>
        <source> formam um ciclo (pedido </source>
        <translation> form a cycle (order </translation>
    </message>
    <message>
        <source> repetido). Verifique os refaturamentos!</source>
        <translation> repeated). Please check the re-invoicing!</translation>
    </message>
    <message>
        <source>Número da caixa (</source>
        <translation>Invalid box number (</translation>
    </message>
    <message>
        <source>) inválido!</source>
        <translation>)!</translation>
    </message>
    <message>
        <source>Caixa não encontrada no pedido </source>
        <translation>Box not found in order </translation>
    </message>
    <message>
        <source> e produto </source>
        <translation> and product </translation>
    </message>
    <message>
        <source>Caixa não encontrada!</source>
        <translation>Box not found!</translation>
    </message>
    <message>
        <source>Atenção! Produto informado está parametrizado como movimentação manual, verifique o cadastro do Produto.</source>
        <translation>Attention! The given Product is set up for manual movement, check the Product register.</translation>
    </message>
    <message>
        <source>A etiqueta informada não pertence ao produto escolhido!</source>
        <translation>The given label does not belong to the chosen product!</translation>
    </message>
    <message>
        <source>Esta caixa já foi lida. Não será possível recepcioná-la!</source>
        <translation>This box has already been read. It cannot be received!</translation>
    </message>
    <message>
        <source>Esta caixa está cancelada. Não será possível recepcioná-la!</source>
        <translation>This box is cancelled. It cannot be received!</translation>
    </message>
    <message>
        <source>Código EAN do produto não cadastrado ou parametrizado com quantidade de dígitos diferente no cadastro de &quot;Parâmetros de Código de Barras&quot;!</source>
        <translation>Product EAN code not registered, or set up with a different number of digits in the &quot;Barcode Parameters&quot; register!</translation>
    </message>
    <message>
        <source>Este produto não pertence ao Boletim de Ocorrência informado! </source>
        <translation>This product does not belong to the given Occurrence Bulletin! </translation>
    </message>
    <message>
        <source>Peso do produto deve ser maior que zero!</source>
        <translation>The product weight must be greater than zero!</translation>
    </message>
    <message>
        <source>ATENÇÃO! É necessário informar a Data de Abate. Por favor verifique.</source>
        <translation>ATTENTION! The Slaughter Date is required. Please check.</translation>
    </message>
    <message>
        <source>Destino da Recepção inválido!</source>
        <translation>Invalid Receiving Destination!</translation>
    </message>
    <message>
        <source>A Data Abate não pode ser maior que a Data Atual!</source>
        <translation>The Slaughter Date cannot be later than the Current Date!</translation>
    </message>
    <message>
        <source>Problemas ao localizar o Idioma da Etiqueta a ser Impressa!</source>
        <translation>Problems finding the Language of the Label to be Printed!</translation>
    </message>
    <message>
        <source>.:: Erro ::.</source>
        <translation>.:: Error ::.</translation>
    </message>
    <message>
        <source>Idioma da Etiqueta a ser Impressa não localizado!</source>
        <translation>Language of the Label to be Printed not found!</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Warning ::.</translation>
    </message>
    <message>
        <source>ATENÇÃO! É necessário informar a Data de Validade. Por favor verifique.</source>
        <translation>ATTENTION! The Expiry Date is required. Please check.</translation>
    </message>
    <message>
        <source>Não é permitido informar valor negativo para a Tara! Por favor, verifique! </source>
        <translation>A negative Tare is not allowed! Please check! </translation>
    </message>
    <message>
        <source>É necessário informar um almoxarifado !</source>
        <translation>A store room is required !</translation>
    </message>
    <message>
        <source>O almoxarifado informado é inválido! Informar outro que seja válido.</source>
        <translation>The given store room is invalid! Enter a valid one.</translation>
    </message>
    <message>
        <source>Problemas ao gerar um número de etiqueta novo.</source>
        <translation>Problems generating a new label number.</translation>
    </message>
    <message>
        <source>Processo abortado!</source>
        <translation>Process aborted!</translation>
    </message>
    <message>
        <source>A etiqueta deste item não pode ser impressa: nenhuma porta de impressora de etiquetas foi escolhida neste terminal.</source>
        <translation>This item's label cannot be printed: no label printer port was chosen on this terminal.</translation>
    </message>
    <message>
        <source>Etiqueta recém criada não localizada !!!</source>
        <translation>Newly created label not found !!!</translation>
    </message>
    <message>
        <source>É necessário configurar o Layout de Etiqueta no Cadastro de &quot;Parâmetros de Vendas&quot;!!!</source>
        <translation>The Label Layout must be set up in the &quot;Sales Parameters&quot; register!!!</translation>
    </message>
    <message>
        <source>ATENÇÃO!  Não foi possível fazer a leitura da Tag. Verifique se a carretilha está próximo ao leitor  ou se a Tag não está danificada!</source>
        <translation>ATTENTION!  The Tag could not be read. Check that the reel is near the reader and that the Tag is not damaged!</translation>
    </message>
    <message>
        <source>Operação Cancelada ...</source>
        <translation>Operation Cancelled ...</translation>
    </message>
    <message>
        <source>Este produto tem a forma de movimentação configurada para utilizar RFID, </source>
        <translation>This product has its movement type set up to use RFID, </translation>
    </message>
    <message>
        <source>porém o terminal não está parametrizado para uso de Leitor RFID. Verifique!</source>
        <translation>but the terminal is not set up to use an RFID Reader. Please check!</translation>
    </message>
    <message>
        <source>Código EAN do produto </source>
        <translation>EAN code of product </translation>
    </message>
    <message>
        <source> não cadastrado para a empresa </source>
        <translation> not registered for company </translation>
    </message>
    <message>
        <source>Acesse o cadastro de Produtos e cadastre para continuar!</source>
        <translation>Open the Products register and register it to continue!</translation>
    </message>
    <message>
        <source>O produto </source>
        <translation>Product </translation>
    </message>
    <message>
        <source> informado na caixa </source>
        <translation> given on box </translation>
    </message>
    <message>
        <source> é diferente do produto informando neste item do B.O. Verifique! </source>
        <translation> differs from the product of this Occurrence Bulletin item. Please check! </translation>
    </message>
    <message>
        <source>Caixa não encontrada! </source>
        <translation>Box not found! </translation>
    </message>
    <message>
        <source>Etiqueta não encontrada! </source>
        <translation>Label not found! </translation>
    </message>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>Delete the record?</translation>
    </message>
    <message>
        <source>Atenção! Esta operação irá reabrir o Pallet (</source>
        <translation>Attention! This operation will reopen Pallet (</translation>
    </message>
    <message>
        <source>). Deseja reabrir ?</source>
        <translation>). Reopen it ?</translation>
    </message>
    <message>
        <source>Atenção! Não é possível estornar esta etiqueta pois já existe o Pallet (</source>
        <translation>Attention! This label cannot be reversed because Pallet (</translation>
    </message>
    <message>
        <source>) iniciado. Encerre ou Estorne o mesmo para prosseguir!</source>
        <translation>) has been started. Close or Reverse it to continue!</translation>
    </message>
    <message>
        <source>Nenhuma etiqueta foi impressa nesta tela ainda.</source>
        <translation>No label has been printed on this screen yet.</translation>
    </message>
    <message>
        <source>Número da caixa (%1) inválido!</source>
        <translation>Invalid box number (%1)!</translation>
    </message>
    <message>
        <source>Caixa não encontrada no pedido %1 e produto %2! </source>
        <translation>Box not found in order %1 and product %2! </translation>
    </message>
    <message>
        <source>Atenção! Os pedidos refaturados a partir do pedido %1 formam um ciclo (pedido %2 repetido). Verifique os refaturamentos!</source>
        <translation>Attention! The orders re-invoiced from order %1 form a cycle (order %2 repeated). Please check the re-invoicing!</translation>
    </message>
    <message>
        <source>Os produtos vendidos pertencem ao(s) SIF(s):  %1</source>
        <translation>The products sold belong to SIF(s):  %1</translation>
    </message>
    <message>
        <source>O produto %1-%2 informado na caixa %3 é diferente do produto informando neste item do B.O. Verifique! </source>
        <translation>Product %1-%2 given on box %3 differs from the product of this Occurrence Bulletin item. Please check! </translation>
    </message>
    <message>
        <source>Código EAN do produto %1 não cadastrado para a empresa %2!</source>
        <translation>EAN code of product %1 not registered for company %2!</translation>
    </message>
    <message>
        <source>Atenção! Esta operação irá reabrir o Pallet (%1). Deseja reabrir ?</source>
        <translation>Attention! This operation will reopen Pallet (%1). Reopen it ?</translation>
    </message>
    <message>
        <source>Atenção! Não é possível estornar esta etiqueta pois já existe o Pallet (%1) iniciado. Encerre ou Estorne o mesmo para prosseguir!</source>
        <translation>Attention! This label cannot be reversed because Pallet (%1) has been started. Close or Reverse it to continue!</translation>
    </message>
    <message>
        <source>O Produto %1 está configurado como Movimentação Produto Autmático Sem código de Barras, será possível utilizar somente a opção Balança!</source>
        <translation>Product %1 is set up as Automatic Product Movement Without Barcode, only the Scale option can be used!</translation>
    </message>
    <message>
        <source>Não foi possível abrir a porta de comunicação: %1</source>
        <translation>Could not open the communication port: %1</translation>
    </message>
    <message>
        <source>%1 - Estação de Trabalho: %2</source>
        <translation>%1 - Workstation: %2</translation>
    </message>
    <message>
        <source>Erro na Rotina de Pesagem Genérica. Erro:%1</source>
        <translation>Error in the Generic Weighing Routine. Error:%1</translation>
    </message>
    <message>
        <source>Leituras demais de uma vez: %1 leitura(s) não foram processadas. Leia essas caixas novamente.</source>
        <translation>Too many readings at once: %1 reading(s) were not processed. Read those boxes again.</translation>
    </message>
    <message>
        <source>Coloque a caixa na balança</source>
        <translation>Put the box on the scale</translation>
    </message>
    <message>
        <source>Informe a caixa</source>
        <translation>Enter the box</translation>
    </message>
    <message>
        <source>Leia a etiqueta da caixa</source>
        <translation>Read the box label</translation>
    </message>
    <message>
        <source>%1 de %2 caixas  ·  %3 de %4 kg</source>
        <translation>%1 of %2 boxes  ·  %3 of %4 kg</translation>
    </message>
    <message>
        <source>acima do esperado</source>
        <translation>over the expected</translation>
    </message>
    <message>
        <source>Caixa %1</source>
        <translation>Box %1</translation>
    </message>
    <message>
        <source>Pallet %1 encerrado</source>
        <translation>Pallet %1 closed</translation>
    </message>
    <message>
        <source>Desfazer a última leitura?</source>
        <translation>Undo the last reading?</translation>
    </message>
    <message>
        <source>Excluído: %1</source>
        <translation>Removed: %1</translation>
    </message>
    <message>
        <source>Peso estável</source>
        <translation>Stable weight</translation>
    </message>
    <message>
        <source>Peso em movimento</source>
        <translation>Weight in motion</translation>
    </message>
    <message>
        <source>Peso líquido negativo</source>
        <translation>Negative net weight</translation>
    </message>
    <message>
        <source>Balança sem peso</source>
        <translation>Scale empty</translation>
    </message>
    <message>
        <source>Balança em sobrecarga</source>
        <translation>Scale overloaded</translation>
    </message>
    <message>
        <source>Sem leitura recente da balança</source>
        <translation>No recent reading from the scale</translation>
    </message>
    <message>
        <source>Desfazer (Ctrl+Z)</source>
        <translation>Undo (Ctrl+Z)</translation>
    </message>
    <message>
        <source>Exclui o último item gravado neste terminal</source>
        <translation>Removes the last item recorded on this terminal</translation>
    </message>
    <message>
        <source>É necessário informar a Data de Abate</source>
        <translation>The slaughter date is required</translation>
    </message>
    <message>
        <source>Etiqueta não impressa: %1</source>
        <translation>Label not printed: %1</translation>
    </message>
</context>
<context>
    <name>TF_EnderecamentoPallet</name>
    <message>
        <source>Endereçamento Pallets</source>
        <translation>Pallet Addressing</translation>
    </message>
    <message>
        <source>Operação - F7</source>
        <translation>Operation - F7</translation>
    </message>
    <message>
        <source>Entrada</source>
        <translation>In</translation>
    </message>
    <message>
        <source>Saída</source>
        <translation>Out</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>Câmara</source>
        <translation>Chamber</translation>
    </message>
    <message>
        <source>F4-Consulta</source>
        <translation>F4-Search</translation>
    </message>
    <message>
        <source>Endereço</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Código de Barras</source>
        <translation>Barcode</translation>
    </message>
    <message>
        <source>CodBar &amp;Manual</source>
        <translation>&amp;Manual Barcode</translation>
    </message>
    <message>
        <source>&lt;F8&gt; Configurar</source>
        <translation>&lt;F8&gt; Set up</translation>
    </message>
    <message>
        <source>&lt;F2&gt; &amp;Consulta</source>
        <translation>&lt;F2&gt; &amp;Query</translation>
    </message>
    <message>
        <source>Pallet</source>
        <translation>Pallet</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Contrato</source>
        <translation>Contract</translation>
    </message>
    <message>
        <source>Endereço Almoxarifado</source>
        <translation>Warehouse Address</translation>
    </message>
    <message>
        <source>Qtde Etiquetas</source>
        <translation>Labels</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Origin</translation>
    </message>
    <message>
        <source>Atenção!<byte value="xd"/>Estação de trabalho %1 não configurada nos Parâmetros de Produção!</source>
        <translation>Attention!<byte value="xd"/>Workstation %1 is not set up in the Production Parameters!</translation>
    </message>
    <message>
        <source>Não foi possível iniciar o leitor na porta: %1</source>
        <translation>Could not start the reader on port: %1</translation>
    </message>
    <message>
        <source>CodBar Manual - Código de Barras</source>
        <translation>Manual Barcode - Barcode</translation>
    </message>
    <message>
        <source>Código de Barras:</source>
        <translation>Barcode:</translation>
    </message>
    <message>
        <source>Código de Barras - Manual</source>
        <translation>Barcode - Manual</translation>
    </message>
    <message>
        <source>Operação cancelada!</source>
        <translation>Operation cancelled!</translation>
    </message>
</context>
<context>
    <name>TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copy technical information</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados foi perdida. Feche a tela e tente novamente.</source>
        <translation>The connection to the database was lost. Close the screen and try again.</translation>
    </message>
    <message>
        <source>Sem conexão com o banco de dados.</source>
        <translation>No connection to the database.</translation>
    </message>
</context>
<context>
    <name>TF_FramePaletizar</name>
    <message>
        <source>Paletização</source>
        <translation>Palletizing</translation>
    </message>
    <message>
        <source>F3 - Encerrar</source>
        <translation>F3 - Close</translation>
    </message>
    <message>
        <source>F7 - Endereçar</source>
        <translation>F7 - Store</translation>
    </message>
    <message>
        <source>F8 - Etiqueta</source>
        <translation>F8 - Label</translation>
    </message>
    <message>
        <source>Pallet</source>
        <translation>Pallet</translation>
    </message>
    <message>
        <source>Cap.</source>
        <translation>Cap.</translation>
    </message>
    <message>
        <source>Qntd</source>
        <translation>Qty</translation>
    </message>
    <message>
        <source>Restante</source>
        <translation>Remaining</translation>
    </message>
    <message>
        <source>Câmara</source>
        <translation>Chamber</translation>
    </message>
    <message>
        <source>Endereço</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Atenção! Não é possível encerrar um pallet que ainda não começou a ser produzido!</source>
        <translation>Attention! A pallet that has not started yet cannot be closed!</translation>
    </message>
    <message>
        <source>Deseja encerrar o Pallet: %1 e emitir a etiqueta do mesmo?</source>
        <translation>Close Pallet: %1 and print its label?</translation>
    </message>
    <message>
        <source>O Layout (%1) encontra-se inativo! Por favor, verifique! </source>
        <translation>Layout (%1) is inactive! Please check! </translation>
    </message>
    <message>
        <source>Atenção! Somente é possível realizar a Impressão de Pallets Completos/Encerrados.</source>
        <translation>Attention! Only Complete/Closed Pallets can be printed.</translation>
    </message>
</context>
<context>
    <name>TF_ImpressaoEtiquetaInternaGRF</name>
    <message>
        <source>Selecionar Pacotes GRF</source>
        <translation>Select GRF Packages</translation>
    </message>
    <message>
        <source>&amp;Arquivos</source>
        <translation>&amp;Files</translation>
    </message>
    <message>
        <source>Envia .GRF para a Impressora</source>
        <translation>Sends .GRF to the Printer</translation>
    </message>
    <message>
        <source>&amp;Porta</source>
        <translation>&amp;Port</translation>
    </message>
    <message>
        <source>Porta Impressora</source>
        <translation>Printer Port</translation>
    </message>
    <message>
        <source>Pacotes</source>
        <translation>Packages</translation>
    </message>
    <message>
        <source>Layouts Utilizados</source>
        <translation>Layouts in Use</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <source>Código Pacote</source>
        <translation>Package Code</translation>
    </message>
    <message>
        <source>Descrição Pacote</source>
        <translation>Package Description</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>A porta de impressão não foi selecionada!</source>
        <translation>The printer port was not selected!</translation>
    </message>
    <message>
        <source>É Necessário selecionar ao menos um pacote com arquivo!</source>
        <translation>At least one package with a file must be selected!</translation>
    </message>
    <message>
        <source>Visualiza a etiqueta do Layout selecionado</source>
        <translation>Shows the label of the selected Layout</translation>
    </message>
    <message>
        <source>&amp;Visualizar</source>
        <translation>Pre&amp;view</translation>
    </message>
</context>
<context>
    <name>TF_ImpressaoEtiquetaInternaGRF_Enviar</name>
    <message>
        <source>Selecionar Arquivos</source>
        <translation>Select Files</translation>
    </message>
    <message>
        <source>&amp;Enviar</source>
        <translation>&amp;Send</translation>
    </message>
    <message>
        <source>Envia .GRF para a Impressora</source>
        <translation>Sends .GRF to the Printer</translation>
    </message>
    <message>
        <source>Arquivo GRF</source>
        <translation>GRF File</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Pacote</source>
        <translation>Package</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>É Necessário selecionar ao menos um arquivo!</source>
        <translation>At least one file must be selected!</translation>
    </message>
    <message>
        <source>Falhou</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>Enviado com sucesso!</source>
        <translation>Sent successfully!</translation>
    </message>
    <message>
        <source>Procedimento de Envio concluído com falhas, verifique e tente novamente!</source>
        <translation>Sending finished with failures, check and try again!</translation>
    </message>
    <message>
        <source>Procedimento de Envio concluído!</source>
        <translation>Sending finished!</translation>
    </message>
    <message>
        <source>Porta inválida! (%1)</source>
        <translation>Invalid port! (%1)</translation>
    </message>
    <message>
        <source>FALHA: Acesso Negado. Arquivo %1</source>
        <translation>FAILURE: Access Denied. File %1</translation>
    </message>
    <message>
        <source>SUCESSO: Arquivo %1 OK!</source>
        <translation>SUCCESS: File %1 OK!</translation>
    </message>
    <message>
        <source>FALHA: %1. Arquivo %2</source>
        <translation>FAILURE: %1. File %2</translation>
    </message>
</context>
<context>
    <name>TF_ImpressaoEtiquetasMensagem</name>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>TF_MensagemPadrao</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal2</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5</name>
    <message>
        <source>Iniciado</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Containing</translation>
    </message>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Table</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Upper case</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>&amp;Lower case</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Exact</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Find</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5Report</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
</context>
<context>
    <name>TF_PortaImpressao</name>
    <message>
        <source>Porta Impressão</source>
        <translation>Printer Port</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Confirma a Porta de Impressão</source>
        <translation>Confirms the Printer Port</translation>
    </message>
    <message>
        <source>Porta</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>A porta de impressão não foi selecionada!</source>
        <translation>The printer port was not selected!</translation>
    </message>
    <message>
        <source>Não foi possível gravar a porta de impressão em %1</source>
        <translation>Could not save the printer port in %1</translation>
    </message>
</context>
<context>
    <name>TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Accounting Inconsistencies</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Accounting Inconsistencies Report</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Period:</translation>
    </message>
    <message>
        <source>Emissão: %1</source>
        <translation>Issued: %1</translation>
    </message>
    <message>
        <source>Pag.: %1</source>
        <translation>Page: %1</translation>
    </message>
</context>
<context>
    <name>TF_SelecionarBalanca</name>
    <message>
        <source>Balanças</source>
        <translation>Scales</translation>
    </message>
    <message>
        <source>Balança</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Selecionar Balança</source>
        <translation>Select Scale</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
    <message>
        <source>Modelo</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>&amp;Detectar</source>
        <translation>&amp;Detect</translation>
    </message>
    <message>
        <source>Detectar o modelo da balança</source>
        <translation>Detect the scale's model</translation>
    </message>
    <message>
        <source>Parâmetros do terminal</source>
        <translation>Terminal's parameters</translation>
    </message>
    <message>
        <source>Não foi possível abrir a porta de comunicação: %1</source>
        <translation>Could not open the communication port: %1</translation>
    </message>
    <message>
        <source>Nenhum modelo de balança respondeu.</source>
        <translation>No scale model answered.</translation>
    </message>
    <message>
        <source>Modelo detectado: %1</source>
        <translation>Model detected: %1</translation>
    </message>
</context>
<context>
    <name>TF_VisualizaEtiqueta</name>
    <message>
        <source>Visualizar</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Nenhuma etiqueta (^XA ... ^XZ) no texto.</source>
        <translation>No label (^XA ... ^XZ) in the text.</translation>
    </message>
    <message>
        <source>%1 etiqueta(s), %2 cópia(s), %3 dpi</source>
        <translation>%1 label(s), %2 copy(ies), %3 dpi</translation>
    </message>
    <message>
        <source>Comandos não desenhados: %1</source>
        <translation>Commands not drawn: %1</translation>
    </message>
    <message>
        <source>O Layout Etiqueta (%1) não tem Código ZPL para %2 dpi.</source>
        <translation>Label Layout (%1) has no ZPL Code for %2 dpi.</translation>
    </message>
    <message>
        <source>Etiqueta sem registro de envio neste terminal.</source>
        <translation>No record of this label being sent from this terminal.</translation>
    </message>
    <message>
        <source>Etiqueta %1</source>
        <translation>Label %1</translation>
    </message>
    <message>
        <source>Etiqueta gravada na porta, que não informa se saiu no papel.</source>
        <translation>Label written to the port, which cannot tell whether it came out on paper.</translation>
    </message>
</context>
<context>
    <name>TField</name>
    <message>
        <source>&apos;%1&apos; não é uma data válida.</source>
        <translation>&apos;%1&apos; is not a valid date.</translation>
    </message>
    <message>
        <source>Valor informado excede o tamanho do campo.</source>
        <translation>The value entered exceeds the size of the field.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é um número válido.</source>
        <translation>&apos;%1&apos; is not a valid number.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é um valor inteiro válido.</source>
        <translation>&apos;%1&apos; is not a valid integer value.</translation>
    </message>
    <message>
        <source>O registro foi alterado ou excluído por outro usuário. Os dados foram recarregados; verifique e repita a operação.</source>
        <translation>The record was changed or deleted by another user. The data was reloaded; check it and repeat the operation.</translation>
    </message>
    <message>
        <source>O registro está em uso em outro terminal. Aguarde alguns instantes e tente novamente.</source>
        <translation>The record is in use on another terminal. Wait a moment and try again.</translation>
    </message>
</context>
<context>
    <name>TGeraEtiquetaTesteira</name>
    <message>
        <source>Problemas com a impressão da Etiqueta Pallet!</source>
        <translation>Problems printing the Pallet Label!</translation>
    </message>
    <message>
        <source>Etiquetas : 1 de %1</source>
        <translation>Labels : 1 of %1</translation>
    </message>
    <message>
        <source>Etiquetas Impressas: %1 de %2</source>
        <translation>Labels Printed: %1 of %2</translation>
    </message>
    <message>
        <source>Verifique a existência do Layout Informado(%1)!</source>
        <translation>Check that the given Layout exists(%1)!</translation>
    </message>
    <message>
        <source>Não foi possível criar a pasta %1</source>
        <translation>Could not create the folder %1</translation>
    </message>
    <message>
        <source>Arquivo de impressão já existe: %1</source>
        <translation>Print file already exists: %1</translation>
    </message>
    <message>
        <source>O Layout Informado(%1) encontra-se inativo! Por favor, verifique!</source>
        <translation>The given Layout(%1) is inactive! Please check!</translation>
    </message>
    <message>
        <source>Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! Parametros: %2Total parametros: %3</source>
        <translation>Label not printed, weigh again.Layout (%1) ! Parameters: %2Total parameters: %3</translation>
    </message>
    <message>
        <source>Não foi possível criar o arquivo de impressão %1</source>
        <translation>Could not create the print file %1</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo de impressão %1</source>
        <translation>Could not write the print file %1</translation>
    </message>
    <message>
        <source>Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !<byte value="xd"/>%1 - %2!<byte value="xd"/><byte value="xd"/>%3</source>
        <translation>Error Printing Label. Check the Print Layout !<byte value="xd"/>%1 - %2!<byte value="xd"/><byte value="xd"/>%3</translation>
    </message>
</context>
<context>
    <name>TLeituraGS1</name>
    <message>
        <source>Leitura GS1 incompleta: o AI (%1) terminou antes do seu tamanho.</source>
        <translation>Incomplete GS1 reading: AI (%1) ended before its length.</translation>
    </message>
    <message>
        <source>Leitura GS1 inválida: %1.</source>
        <translation>Invalid GS1 reading: %1.</translation>
    </message>
    <message>
        <source>o AI (%1) está vazio</source>
        <translation>AI (%1) is empty</translation>
    </message>
    <message>
        <source>o AI (%1) passa de %2 caracteres</source>
        <translation>AI (%1) is longer than %2 characters</translation>
    </message>
    <message>
        <source>caractere não permitido no AI (%1)</source>
        <translation>character not allowed in AI (%1)</translation>
    </message>
    <message>
        <source>o AI (%1) aparece duas vezes com valores diferentes</source>
        <translation>AI (%1) appears twice with different values</translation>
    </message>
    <message>
        <source>a leitura termina no meio de um AI</source>
        <translation>the reading ends in the middle of an AI</translation>
    </message>
    <message>
        <source>esperava um AI na posição %1</source>
        <translation>an AI was expected at position %1</translation>
    </message>
    <message>
        <source>AI (%1) desconhecido na leitura GS1.</source>
        <translation>Unknown AI (%1) in the GS1 reading.</translation>
    </message>
    <message>
        <source>nenhum AI na leitura</source>
        <translation>no AI in the reading</translation>
    </message>
    <message>
        <source>esperava um AI entre parênteses na posição %1</source>
        <translation>an AI in parentheses was expected at position %1</translation>
    </message>
    <message>
        <source>data inexistente no AI (%1)</source>
        <translation>non-existent date in AI (%1)</translation>
    </message>
    <message>
        <source>data incompleta no AI (%1)</source>
        <translation>incomplete date in AI (%1)</translation>
    </message>
    <message>
        <source>leitura vazia</source>
        <translation>empty reading</translation>
    </message>
    <message>
        <source>Dígito verificador do GTIN (01) %1 não confere: leitura incorreta.</source>
        <translation>The check digit of GTIN (01) %1 does not match: misread.</translation>
    </message>
    <message>
        <source>Dígito verificador do SSCC (00) %1 não confere: leitura incorreta.</source>
        <translation>The check digit of SSCC (00) %1 does not match: misread.</translation>
    </message>
</context>
<context>
    <name>TParametrosEtiquetaList</name>
    <message>
        <source>Atenção Problemas no parâmetro %1 com valor %2 e tipo de dados %3</source>
        <translation>Attention Problems in parameter %1 with value %2 and data type %3</translation>
    </message>
    <message>
        <source>Layout Etiqueta (%1) não localizado. Por favor verifique.</source>
        <translation>Label Layout (%1) not found. Please check.</translation>
    </message>
    <message>
        <source>O campo Comando SQL do Layout Etiqueta (%1) está vazio. Por favor verifique.</source>
        <translation>The SQL Command field of Label Layout (%1) is empty. Please check.</translation>
    </message>
    <message>
        <source>O campo Código ZPL %1 do Layout Etiqueta (%2) está vazio. Por favor verifique.</source>
        <translation>The ZPL Code %1 field of Label Layout (%2) is empty. Please check.</translation>
    </message>
    <message>
        <source>Resolução da impressora (%1) inválida para o Layout Etiqueta (%2). Por favor verifique.</source>
        <translation>Printer resolution (%1) is invalid for Label Layout (%2). Please check.</translation>
    </message>
    <message>
        <source>Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) não previsto na Rotina de Impressão</source>
        <translation>Parameter (%1) given in the SQL of Label Layout (%2) not provided for by the Printing Routine</translation>
    </message>
    <message>
        <source>O Comando SQL do Layout Etiqueta (%1) não retornou dados. Etiqueta não impressa.</source>
        <translation>The SQL Command of Label Layout (%1) returned no data. Label not printed.</translation>
    </message>
</context>
<context>
    <name>TRegrasPallet</name>
    <message>
        <source>Atenção!<byte value="xd"/>É necessário informar o Endereço antes de realizar a leitura do Pallet.</source>
        <translation>Attention!<byte value="xd"/>The Address must be given before reading the Pallet.</translation>
    </message>
    <message>
        <source>Atenção! Câmara não encontrada ou não pertence a Empresa conectada. Por favor, verifique!</source>
        <translation>Attention! Chamber not found or not of the connected Company. Please check!</translation>
    </message>
    <message>
        <source>Endereço não encontrado ou não disponível!</source>
        <translation>Address not found or not available!</translation>
    </message>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA!<byte value="xd"/>Endereço Almoxarifado é do tipo Único e já existe um pallet endereçado.</source>
        <translation>OPERATION NOT ALLOWED!<byte value="xd"/>The Warehouse Address is Single and already holds a pallet.</translation>
    </message>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA!<byte value="xd"/>Endereço Almoxarifado já alocado.</source>
        <translation>OPERATION NOT ALLOWED!<byte value="xd"/>Warehouse Address already allocated.</translation>
    </message>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA!<byte value="xd"/>Endereço Almoxarifado é do tipo Coletivo com Capacidade para %1 Pallets<byte value="xd"/>e já existe(m) %2 Pallets endereçados.</source>
        <translation>OPERATION NOT ALLOWED!<byte value="xd"/>The Warehouse Address is Collective with Capacity for %1 Pallets<byte value="xd"/>and there are already %2 Pallets stored.</translation>
    </message>
    <message>
        <source>Endereço não pode ser utilizado porque ele está bloqueado pelo Motivo: &quot;%1&quot; !</source>
        <translation>The address cannot be used because it is blocked for the Reason: &quot;%1&quot; !</translation>
    </message>
    <message>
        <source>Etiqueta fora do Padrão de Pallet!<byte value="xd"/>A 1° posição deve ser &quot;P&quot; e foi lido &quot;%1&quot;</source>
        <translation>Label is not a Pallet label!<byte value="xd"/>The 1st position must be &quot;P&quot; but read &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Etiqueta fora do Padrão de Pallet!<byte value="xd"/>O N° do Pallet lido &quot;%1&quot; deve ser numérico!</source>
        <translation>Label is not a Pallet label!<byte value="xd"/>The Pallet No. read &quot;%1&quot; must be a number!</translation>
    </message>
    <message>
        <source>Pallet &quot;%1&quot; não encontrado!</source>
        <translation>Pallet &quot;%1&quot; not found!</translation>
    </message>
    <message>
        <source>Operação não permitida! O Pallet &quot;%1&quot; está &quot;%2&quot; !</source>
        <translation>Operation not allowed! Pallet &quot;%1&quot; is &quot;%2&quot; !</translation>
    </message>
    <message>
        <source>Mercado de Destino do Pallet difere do Mercado de Destino do Endereço.</source>
        <translation>The Pallet&apos;s Destination Market differs from the Address&apos;s Destination Market.</translation>
    </message>
    <message>
        <source>Já existem %1 Pallets do Produto %2 - %3 endereçadas neste endereço, e não é permitido misturar Produtos! Por favor, verifique!</source>
        <translation>There are already %1 Pallets of Product %2 - %3 stored at this address, and mixing Products is not allowed! Please check!</translation>
    </message>
    <message>
        <source>Em endereços que não permitem misturar produtos, não é permitido endereçar pallets mistos! Por favor, verifique</source>
        <translation>Addresses that do not allow mixing products cannot take mixed pallets! Please check</translation>
    </message>
    <message>
        <source>Mercado de Destino do Pallet: %1 difere do Mercado de Destino do Endereço.</source>
        <translation>Destination Market of Pallet: %1 differs from the Address&apos;s Destination Market.</translation>
    </message>
    <message>
        <source>Pallet não informado!</source>
        <translation>No pallet given!</translation>
    </message>
    <message>
        <source>Necessário informar a Operação!</source>
        <translation>The Operation must be given!</translation>
    </message>
</context>
<context>
    <name>U_ImpressaoEtiquetas</name>
    <message>
        <source>Problemas ao enviar dados para a impressora !</source>
        <translation>Problems sending data to the printer !</translation>
    </message>
    <message>
        <source>Problemas ao fechar a conexão com a impressora !</source>
        <translation>Problems closing the connection to the printer !</translation>
    </message>
    <message>
        <source>Impressora Padrão não localizada !</source>
        <translation>Default Printer not found !</translation>
    </message>
    <message>
        <source>Caso não exista impressora Padrão Instale uma ou use impressão diretamente para porta da Impressora selecionando por exemplo a porta</source>
        <translation>If there is no Default printer, install one or print directly to the Printer&apos;s port by selecting, for example, the port</translation>
    </message>
    <message>
        <source>Impressora sem papel.</source>
        <translation>The printer is out of paper.</translation>
    </message>
    <message>
        <source>Cabeça de impressão aberta.</source>
        <translation>The print head is open.</translation>
    </message>
    <message>
        <source>Impressora em pausa.</source>
        <translation>The printer is paused.</translation>
    </message>
    <message>
        <source>A impressora não respondeu ao pedido de estado.</source>
        <translation>The printer did not answer the status request.</translation>
    </message>
    <message>
        <source>A impressora não aceitou a conexão.</source>
        <translation>The printer refused the connection.</translation>
    </message>
    <message>
        <source>Problemas ao abrir conexão com a porta %1 da impressora !</source>
        <translation>Problems opening the connection to port %1 of the printer !</translation>
    </message>
    <message>
        <source>Problemas ao abrir a porta %1 da impressora !</source>
        <translation>Problems opening port %1 of the printer !</translation>
    </message>
    <message>
        <source>Problemas ao acessar o arquivo de impressão &quot;%1&quot;!</source>
        <translation>Problems accessing the print file &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>Problemas ao ler o arquivo de impressão &quot;%1&quot;!</source>
        <translation>Problems reading the print file &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>Problemas ao adicionar a impressão na fila de Impressão!<byte value="xd"/><byte value="xd"/>Código Técnico do Erro =&gt; %1</source>
        <translation>Problems adding the print job to the Print queue!<byte value="xd"/><byte value="xd"/>Technical Error Code =&gt; %1</translation>
    </message>
    <message>
        <source>Problemas ao transferir dados da impressão para fila de Impressão!<byte value="xd"/><byte value="xd"/>Código Técnico do Erro =&gt; %1</source>
        <translation>Problems transferring the print data to the Print queue!<byte value="xd"/><byte value="xd"/>Technical Error Code =&gt; %1</translation>
    </message>
    <message>
        <source>Problemas ao escalonar impressão na fila de Impressão!<byte value="xd"/><byte value="xd"/>Código Técnico do Erro =&gt; %1</source>
        <translation>Problems scheduling the print job in the Print queue!<byte value="xd"/><byte value="xd"/>Technical Error Code =&gt; %1</translation>
    </message>
    <message>
        <source>Impressora sem ribbon.</source>
        <translation>The printer is out of ribbon.</translation>
    </message>
    <message>
        <source>Cabeça de impressão superaquecida.</source>
        <translation>The print head is overheated.</translation>
    </message>
    <message>
        <source>A impressora não terminou a etiqueta no tempo limite.</source>
        <translation>The printer did not finish the label within the time limit.</translation>
    </message>
    <message>
        <source>O trabalho foi cancelado na fila de impressão.</source>
        <translation>The job was cancelled in the print queue.</translation>
    </message>
    <message>
        <source>O trabalho foi abortado pela fila de impressão.</source>
        <translation>The print queue aborted the job.</translation>
    </message>
    <message>
        <source>O trabalho parou na fila de impressão.</source>
        <translation>The job stopped in the print queue.</translation>
    </message>
    <message>
        <source>A fila de impressão não informou o trabalho: %1</source>
        <translation>The print queue did not report the job: %1</translation>
    </message>
    <message>
        <source>A fila de impressão %1 está parada.</source>
        <translation>The print queue %1 is stopped.</translation>
    </message>
    <message>
        <source>A fila de impressão %1 está parada: %2</source>
        <translation>The print queue %1 is stopped: %2</translation>
    </message>
    <message>
        <source>A fila de impressão não terminou o trabalho no tempo limite.</source>
        <translation>The print queue did not finish the job within the time limit.</translation>
    </message>
</context>
<context>
    <name>doca::Database</name>
    <message>
        <source>Não foi possível restabelecer a conexão com o banco de dados após %1 tentativas. Nada foi gravado. Verifique a rede e o servidor e tente novamente.</source>
        <translation>The connection to the database could not be restored after %1 attempts. Nothing was recorded. Check the network and the server and try again.</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados foi perdida durante a gravação: não é possível saber se ela foi concluída. Confira os dados antes de repetir a operação.</source>
        <translation>The connection to the database was lost while recording: it cannot be known whether the recording was completed. Check the data before repeating the operation.</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados foi perdida e a operação não foi concluída: nada foi gravado. A conexão será refeita na próxima operação; tente novamente.</source>
        <translation>The connection to the database was lost and the operation was not completed: nothing was recorded. The connection will be restored on the next operation; try again.</translation>
    </message>
    <message>
        <source>Operação Cancelada ...</source>
        <translation>Operation Cancelled ...</translation>
    </message>
</context>
<context>
    <name>doca::EventGuard</name>
    <message>
        <source>Erro desconhecido.</source>
        <translation>Unknown error.</translation>
    </message>
</context>
<context>
    <name>doca::TF_DetailGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Gravar e inserir um registro</source>
        <translation>Save and insert a record</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Gravar e fechar a tela</source>
        <translation>Save and close the screen</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modify</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>Delete the record?</translation>
    </message>
    <message>
        <source>Dados alterados. Deseja gravar o registro?</source>
        <translation>Data changed. Save the record?</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados foi perdida. As alterações não gravadas foram descartadas.</source>
        <translation>The connection to the database was lost. Unsaved changes were discarded.</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados foi perdida.</source>
        <translation>The connection to the database was lost.</translation>
    </message>
</context>
<context>
    <name>doca::TF_EntryGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Cria um novo registro</source>
        <translation>Creates a new record</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>Altera o registro corrente</source>
        <translation>Alters the current record</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Exclui o registro corrente</source>
        <translation>Deletes the current record</translation>
    </message>
    <message>
        <source>&amp;Localiza</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>&amp;Pesquisa</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filter</translation>
    </message>
    <message>
        <source>Filtra os dados</source>
        <translation>Filters the data</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprime relatório de conferência</source>
        <translation>Prints the checking report</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>Listagem %1</source>
        <translation>Listing %1</translation>
    </message>
</context>
<context>
    <name>doca::TF_FiltroGlobal2</name>
    <message>
        <source>Filtro</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Critério de Seleção</source>
        <translation>Selection Criteria</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Operador</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Data Inválida!
<byte value="xd"/>Formato válido : DD/MM/AAAA</source>
        <translation>Invalid Date!
<byte value="xd"/>Valid format : DD/MM/YYYY</translation>
    </message>
    <message>
        <source>Erro no Critério de Seleção!</source>
        <translation>Error in the Selection Criteria!</translation>
    </message>
</context>
<context>
    <name>doca::TF_Relatorio_Default5</name>
    <message>
        <source>Visualização</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Título do Relatório</source>
        <translation>Report Title</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Issued:</translation>
    </message>
    <message>
        <source>Página:</source>
        <translation>Page:</translation>
    </message>
    <message>
        <source>Não foi possível imprimir o relatório.</source>
        <translation>The report could not be printed.</translation>
    </message>
</context>
<context>
    <name>doca::TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
</context>
<context>
    <name>doca::TPainelLeitura</name>
    <message>
        <source>Lido: %1</source>
        <translation>Read: %1</translation>
    </message>
</context>
<context>
    <name>LabelJobs</name>
    <message>
        <source>impressa</source>
        <translation>printed</translation>
    </message>
    <message>
        <source>não impressa, %1</source>
        <translation>not printed, %1</translation>
    </message>
    <message>
        <source>enviada, aguardando a impressora</source>
        <translation>sent, waiting for the printer</translation>
    </message>
    <message>
        <source>Etiqueta não impressa, %1</source>
        <translation>Label not printed, %1</translation>
    </message>
    <message>
        <source>Falha na impressão</source>
        <translation>Printing failed</translation>
    </message>
    <message>
        <source>sem confirmação da impressora</source>
        <translation>no confirmation from the printer</translation>
    </message>
    <message>
        <source>Não foi possível criar o arquivo de impressão %1</source>
        <translation>Could not create the print file %1</translation>
    </message>
</context>
<context>
    <name>VerificacaoEtiqueta</name>
    <message>
        <source>Código de barras da etiqueta inválido: %1</source>
        <translation>Invalid barcode on the label: %1</translation>
    </message>
    <message>
        <source>O código de barras %1 &quot;%2&quot; fica fora da etiqueta.</source>
        <translation>The barcode %1 &quot;%2&quot; lies outside the label.</translation>
    </message>
    <message>
        <source>O código de barras %1 &quot;%2&quot; da etiqueta não pôde ser lido.</source>
        <translation>The label's barcode %1 &quot;%2&quot; could not be read.</translation>
    </message>
    <message>
        <source>O código de barras %1 da etiqueta foi lido como &quot;%2&quot; em vez de &quot;%3&quot;.</source>
        <translation>The label's barcode %1 was read as &quot;%2&quot; instead of &quot;%3&quot;.</translation>
    </message>
</context>
<context>
    <name>TEstadoEtiquetas</name>
    <message>
        <source>Reimprimir Etiqueta</source>
        <translation>Reprint Label</translation>
    </message>
    <message>
        <source>Nenhuma etiqueta foi enviada para este item.</source>
        <translation>No label was sent for this item.</translation>
    </message>
    <message>
        <source>Etiquetas não impressas (%1)</source>
        <translation>Labels not printed (%1)</translation>
    </message>
    <message>
        <source>Última etiqueta: nenhuma enviada</source>
        <translation>Last label: none sent</translation>
    </message>
    <message>
        <source>Última etiqueta: %1</source>
        <translation>Last label: %1</translation>
    </message>
</context>
<context>
    <name>TF_EtiquetasNaoImpressas</name>
    <message>
        <source>Etiquetas não impressas</source>
        <translation>Labels not printed</translation>
    </message>
    <message>
        <source>Trabalho</source>
        <translation>Job</translation>
    </message>
    <message>
        <source>Etiqueta</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>Enviada em</source>
        <translation>Sent at</translation>
    </message>
    <message>
        <source>Porta</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>&amp;Reimprimir</source>
        <translation>&amp;Reprint</translation>
    </message>
    <message>
        <source>Reimprimir &amp;Todas</source>
        <translation>Reprint &amp;All</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Pallet %1</source>
        <translation>Pallet %1</translation>
    </message>
    <message>
        <source>Caixa %1</source>
        <translation>Box %1</translation>
    </message>
    <message>
        <source>Todas as etiquetas foram impressas.</source>
        <translation>Every label was printed.</translation>
    </message>
    <message>
        <source>%1 etiqueta(s) não impressa(s).</source>
        <translation>%1 label(s) not printed.</translation>
    </message>
</context>
</TS>
