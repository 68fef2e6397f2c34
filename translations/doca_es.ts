<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>Dialogs</name>
    <message>
        <source>Aviso</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmación</translation>
    </message>
</context>
<context>
    <name>ILabelSteps</name>
    <message>
        <source>Etapa de produção da etiqueta não disponível: %1</source>
        <translation>Etapa de producción de la etiqueta no disponible: %1</translation>
    </message>
</context>
<context>
    <name>ProductionLabelSteps</name>
    <message>
        <source>Ordem de Produção não informada!<byte value="xd"/>É necessário Informar!</source>
        <translation>¡Orden de Producción no informada!<byte value="xd"/>¡Es necesario informarla!</translation>
    </message>
    <message>
        <source>Informe o Lote!</source>
        <translation>¡Informe el Lote!</translation>
    </message>
    <message>
        <source>Informe o Produto!</source>
        <translation>¡Informe el Producto!</translation>
    </message>
    <message>
        <source>Informe a Quantidade de Peças!</source>
        <translation>¡Informe la Cantidad de Piezas!</translation>
    </message>
    <message>
        <source>Tara inválida, não pode ser negativa!</source>
        <translation>¡Tara inválida, no puede ser negativa!</translation>
    </message>
    <message>
        <source>Peso inválido!<byte value="xd"/>Peso 0(zerado)!</source>
        <translation>¡Peso inválido!<byte value="xd"/>¡Peso 0 (en cero)!</translation>
    </message>
    <message>
        <source>Item em Pausa!</source>
        <translation>¡Ítem en Pausa!</translation>
    </message>
    <message>
        <source>Item já concluído!</source>
        <translation>¡Ítem ya concluido!</translation>
    </message>
    <message>
        <source>Peso do retorno Matéria-Prima, ultrapassou o item programado na OP!</source>
        <translation>¡El peso de la devolución de Materia Prima superó el ítem programado en la OP!</translation>
    </message>
    <message>
        <source>Idioma não cadastrado para o produto selecionado!</source>
        <translation>¡Idioma no registrado para el producto seleccionado!</translation>
    </message>
    <message>
        <source>Ordem de Produção não Iniciada pelo Controle de Produção!</source>
        <translation>¡Orden de Producción no Iniciada por el Control de Producción!</translation>
    </message>
    <message>
        <source>Rastreabilidade Ativada para esta OP!<byte value="xd"/><byte value="xd"/>Quantidade de Peças informada (%1) ultrapassou a quantidade restante possível(%2) em Relação a Matéria Prima que Entrou na Produção!</source>
        <translation>¡Trazabilidad activada para esta OP!<byte value="xd"/><byte value="xd"/>Cantidad de piezas informada (%1) superó la cantidad restante posible(%2) en relación con la materia prima que entró en la producción!</translation>
    </message>
    <message>
        <source>É necessário parametrizar o Código de Fábrica no Cadastro de Linhas de Produção! Linha código =&gt; %1</source>
        <translation>¡Es necesario parametrizar el Código de Fábrica en el Registro de Líneas de Producción! Línea código =&gt; %1</translation>
    </message>
    <message>
        <source>Quantidade inferior à quantidade mínima exigida para cada caixa!<byte value="xd"/>( Mínimo: %1 )</source>
        <translation>¡Cantidad inferior a la cantidad mínima exigida para cada caja!<byte value="xd"/>( Mínimo: %1 )</translation>
    </message>
    <message>
        <source>Quantidade superior à quantidade máxima permitida para cada caixa! ( Máximo: %1 )</source>
        <translation>¡Cantidad superior a la cantidad máxima permitida para cada caja! ( Máximo: %1 )</translation>
    </message>
    <message>
        <source>Operação não permitida! Já existe lançamento de produção manual para este produto %1 e OP %2 !</source>
        <translation>¡Operación no permitida! Ya existe un registro de producción manual para este producto %1 y OP %2 !</translation>
    </message>
    <message>
        <source>Peso inválido!<byte value="xd"/>Deve estar entre %1 Kg e %2 Kg</source>
        <translation>¡Peso inválido!<byte value="xd"/>Debe estar entre %1 Kg y %2 Kg</translation>
    </message>
    <message>
        <source>Data de Produção(%1) inválida!!<byte value="xd"/>A maior data possível setada nos parâmetros de Materiais (parâmetro &quot;Dias Futuro Estoque&quot;) é %2.<byte value="xd"/>Altere o parâmetro ou modifique a data de produção na Ordem de Produção.</source>
        <translation>Fecha de Producción(%1) ¡¡inválida!!<byte value="xd"/>La mayor fecha posible definida en los parámetros de Materiales (parámetro &quot;Días Futuro Stock&quot;) es %2.<byte value="xd"/>Cambie el parámetro o modifique la fecha de producción en la Orden de Producción.</translation>
    </message>
    <message>
        <source>Data de Validade(%1) inválida!!</source>
        <translation>Fecha de Vencimiento(%1) ¡¡inválida!!</translation>
    </message>
    <message>
        <source>Rendimento ativado!!!<byte value="xd"/>Produto %1 não possui &quot;parâmetro de rendimento&quot; cadastrado.<byte value="xd"/>Processo abortado!</source>
        <translation>¡¡¡Rendimiento activado!!!<byte value="xd"/>El producto %1 no tiene &quot;parámetro de rendimiento&quot; registrado.<byte value="xd"/>¡Proceso abortado!</translation>
    </message>
    <message>
        <source>Atenção! Saldo a produzir insuficiente! Quantidade recepcionada: %1 Kg, Quantidade Produzida %2 Kg. Ordem de Recebimento %3 de %4 ID. Rastreio: %5</source>
        <translation>¡Atención! ¡Saldo a producir insuficiente! Cantidad recibida: %1 Kg, cantidad producida %2 Kg. Orden de recepción %3 del %4 ID. Rastreo: %5</translation>
    </message>
    <message>
        <source>Atenção! Não há saldo para realizar o Retorno de Estoque. Para esta operação é necessário que exista ao menos %1Kg lançados na Entrada da Produção !</source>
        <translation>¡Atención! No hay saldo para realizar el retorno de stock. Para esta operación es necesario que existan al menos %1Kg registrados en la entrada de producción!</translation>
    </message>
    <message>
        <source>Problemas ao gerar Etiqueta Testeira! <byte value="xd"/>%1</source>
        <translation>¡Problemas al generar la Etiqueta! <byte value="xd"/>%1</translation>
    </message>
</context>
<context>
    <name>TDecodificaEtiqueta</name>
    <message>
        <source>Problema ao Obter os &quot;Decimais&quot; dos pesos !</source>
        <translation>¡Problema al Obtener los &quot;Decimales&quot; de los pesos !</translation>
    </message>
    <message>
        <source>Peso do produto deve ser maior que zero!</source>
        <translation>¡El peso del producto debe ser mayor que cero!</translation>
    </message>
    <message>
        <source>Problemas ao obter a &quot;Tara Caixa&quot; !</source>
        <translation>¡Problemas al obtener la &quot;Tara Caja&quot; !</translation>
    </message>
    <message>
        <source>Problemas ao obter a &quot;Tara Embalagem&quot; !</source>
        <translation>¡Problemas al obtener la &quot;Tara Embalaje&quot; !</translation>
    </message>
    <message>
        <source>Data inválida!</source>
        <translation>¡Fecha inválida!</translation>
    </message>
    <message>
        <source>Problemas ao pegar o número da caixa do Código de barras de %1 posições!</source>
        <translation>¡Problemas al obtener el número de caja del Código de barras de %1 posiciones!</translation>
    </message>
    <message>
        <source>Número da caixa (%1) inválido!<byte value="xd"/>Código de Barras de %2 posições exige caixa com %3 dígitos.</source>
        <translation>¡Número de caja (%1) inválido!<byte value="xd"/>Un Código de Barras de %2 posiciones exige una caja de %3 dígitos.</translation>
    </message>
    <message>
        <source>É necessário parametrizar o Código de Barras no Parâmetros de Código de Barra!
<byte value="xd"/>Código de Barras lido com %1 posições.</source>
        <translation>¡Es necesario parametrizar el Código de Barras en los Parámetros de Código de Barras!
<byte value="xd"/>Código de Barras leído con %1 posiciones.</translation>
    </message>
</context>
<context>
    <name>TF_ConfiguraPortaSerial</name>
    <message>
        <source>Configuração da Porta Serial</source>
        <translation>Configuración del Puerto Serie</translation>
    </message>
    <message>
        <source>&amp;Porta</source>
        <translation>&amp;Puerto</translation>
    </message>
    <message>
        <source>&amp;Velocidade (bits/s)</source>
        <translation>&amp;Velocidad (bits/s)</translation>
    </message>
    <message>
        <source>Bits de &amp;dados</source>
        <translation>Bits de &amp;datos</translation>
    </message>
    <message>
        <source>P&amp;aridade</source>
        <translation>P&amp;aridad</translation>
    </message>
    <message>
        <source>Nenhuma</source>
        <translation>Ninguna</translation>
    </message>
    <message>
        <source>Ímpar</source>
        <translation>Impar</translation>
    </message>
    <message>
        <source>Par</source>
        <translation>Par</translation>
    </message>
    <message>
        <source>Marca</source>
        <translation>Marca</translation>
    </message>
    <message>
        <source>Espaço</source>
        <translation>Espacio</translation>
    </message>
    <message>
        <source>Bits de pa&amp;rada</source>
        <translation>Bits de pa&amp;rada</translation>
    </message>
    <message>
        <source>1,5</source>
        <translation>1,5</translation>
    </message>
    <message>
        <source>Controle de &amp;fluxo</source>
        <translation>Control de &amp;flujo</translation>
    </message>
    <message>
        <source>Nenhum</source>
        <translation>Ninguno</translation>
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
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Informe a porta serial.</source>
        <translation>Informe el puerto serie.</translation>
    </message>
</context>
<context>
    <name>TF_ConsultaPallet</name>
    <message>
        <source>Consulta Pallet</source>
        <translation>Consulta de Pallet</translation>
    </message>
    <message>
        <source>Pallet</source>
        <translation>Pallet</translation>
    </message>
    <message>
        <source>F4-Consulta</source>
        <translation>F4-Consulta</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>F2-&amp;Sair</source>
        <translation>F2-&amp;Salir</translation>
    </message>
    <message>
        <source>ENDEREÇO</source>
        <translation>DIRECCIÓN</translation>
    </message>
    <message>
        <source>&lt;Todos&gt;</source>
        <translation>&lt;Todos&gt;</translation>
    </message>
</context>
<context>
    <name>TF_DevolucaoEntradaFisica</name>
    <message>
        <source>Entrada Física de Devoluções</source>
        <translation>Entrada Física de Devoluciones</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Abertos</source>
        <translation>Abiertos</translation>
    </message>
    <message>
        <source>Recepção Encerradas</source>
        <translation>Recepciones Cerradas</translation>
    </message>
    <message>
        <source>Processo Finalizado</source>
        <translation>Proceso Finalizado</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Período</translation>
    </message>
    <message>
        <source>Localiza</source>
        <translation>Localiza</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Boletim Ocorrência</source>
        <translation>Boletín Ocurrencia</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Cliente</translation>
    </message>
    <message>
        <source>Fantasia</source>
        <translation>Nombre Comercial</translation>
    </message>
    <message>
        <source>Nota Devolução</source>
        <translation>Nota Devolución</translation>
    </message>
    <message>
        <source>En&amp;cerrar</source>
        <translation>&amp;Cerrar recepción</translation>
    </message>
    <message>
        <source>Encerrar</source>
        <translation>Cerrar recepción</translation>
    </message>
    <message>
        <source>Encerrar Entrada Física</source>
        <translation>Cerrar Entrada Física</translation>
    </message>
    <message>
        <source>Desfaz En&amp;cerrar</source>
        <translation>Deshace &amp;Cerrar</translation>
    </message>
    <message>
        <source>Desfaz Encerrar</source>
        <translation>Deshace Cerrar</translation>
    </message>
    <message>
        <source>Desfaz Encerramento Entrada Física</source>
        <translation>Deshace Cierre Entrada Física</translation>
    </message>
    <message>
        <source>Entrada Física de Devolução Encerrada !!!</source>
        <translation>¡¡¡ Entrada Física de Devolución Cerrada !!!</translation>
    </message>
    <message>
        <source>Será possível somente visualizar os dados.</source>
        <translation>Solamente será posible visualizar los datos.</translation>
    </message>
    <message>
        <source>.:: Informação ::.</source>
        <translation>.:: Información ::.</translation>
    </message>
    <message>
        <source>Não é permitido excluir uma Entrada Física de Devolução já encerrada!</source>
        <translation>¡No está permitido excluir una Entrada Física de Devolución ya cerrada!</translation>
    </message>
    <message>
        <source>Atenção! Veículo não localizado. Verifique!</source>
        <translation>¡Atención! Vehículo no localizado. ¡Verifique!</translation>
    </message>
    <message>
        <source>Atenção! Veículo encontra-se Inativo no sistema. Verifique!</source>
        <translation>¡Atención! El Vehículo está Inactivo en el sistema. ¡Verifique!</translation>
    </message>
    <message>
        <source>Atenção! É necessário informar o Boletim de Ocorrência.</source>
        <translation>¡Atención! Es necesario informar el Boletín de Ocurrencia.</translation>
    </message>
    <message>
        <source>A Nota Entrada está divergente com esta Recepção Física! Verifique!</source>
        <translation>¡La Nota de Entrada diverge de esta Recepción Física! ¡Verifique!</translation>
    </message>
    <message>
        <source>Operação não permitida! Para encerrar a recepção devem haver itens recepcionados.</source>
        <translation>¡Operación no permitida! Para cerrar la recepción debe haber ítems recibidos.</translation>
    </message>
    <message>
        <source>Operação não permitida! Para encerrar a recepção todos Items da Devolucao, Precisam ter Etiquetas Lidas.</source>
        <translation>¡Operación no permitida! Para cerrar la recepción todos los Ítems de la Devolución deben tener Etiquetas Leídas.</translation>
    </message>
    <message>
        <source>Confirma encerramento ?</source>
        <translation>¿Confirma el cierre?</translation>
    </message>
    <message>
        <source>Confirma desfazer encerramento ?</source>
        <translation>¿Confirma deshacer el cierre?</translation>
    </message>
    <message>
        <source>Não é possível desfazer o Encerramento, pois a Nota de Entrada já esta Fechada!</source>
        <translation>¡No es posible deshacer el Cierre, pues la Nota de Entrada ya está Cerrada!</translation>
    </message>
    <message>
        <source>Não é possível desfazer o Encerramento, pois a Recepção Física foi gerada automaticamente pelo cadastro de Boletim de Ocorrência!</source>
        <translation>¡No es posible deshacer el Cierre, pues la Recepción Física fue generada automáticamente por el registro del Boletín de Ocurrencia!</translation>
    </message>
    <message>
        <source>Data inválida: %1. Verifique!</source>
        <translation>Fecha no válida: %1. ¡Verifique!</translation>
    </message>
    <message>
        <source>Atenção! Não é possível gravar a Entrada Física de Devoluções com a Data inferior a Data Entrada da Nota Fiscal! Nota Entrada %1 Data Entrada: %2. Verifique!</source>
        <translation>¡Atención! ¡No es posible grabar la Entrada Física de Devoluciones con Fecha anterior a la Fecha de Entrada de la Nota Fiscal! Nota Entrada %1 Fecha Entrada: %2. ¡Verifique!</translation>
    </message>
    <message>
        <source>É necessário Encerrar os seguintes Pallets antes de Encerrar a Entrada Física: %1. Por favor, verifique!</source>
        <translation>Es necesario Cerrar los siguientes Pallets antes de Cerrar la Entrada Física: %1. ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Erro ao comunicar com o WebHooks <byte value="xd"/>%1</source>
        <translation>Error al comunicar con los WebHooks <byte value="xd"/>%1</translation>
    </message>
    <message>
        <source>O WebHooks recebeu a notificação do lote %1, mas o log da integração não foi gravado:<byte value="xd"/>%2</source>
        <translation>Los WebHooks recibieron la notificación del lote %1, pero el log de la integración no fue grabado:<byte value="xd"/>%2</translation>
    </message>
    <message>
        <source>Lote %1: %2 de %3 caixas, %4 de %5 kg</source>
        <translation>Lote %1: %2 de %3 cajas, %4 de %5 kg</translation>
    </message>
</context>
<context>
    <name>TF_DevolucaoEntradaFisicaDetalhe</name>
    <message>
        <source>Detalhe Entrada Física de Devoluções</source>
        <translation>Detalle Entrada Física de Devoluciones</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Boletim de Ocorrência</source>
        <translation>Boletín de Ocurrencia</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Cliente</translation>
    </message>
    <message>
        <source>Nota Devolução</source>
        <translation>Nota Devolución</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Serie</translation>
    </message>
    <message>
        <source>Motorista/Entregador</source>
        <translation>Chofer/Repartidor</translation>
    </message>
    <message>
        <source>Transportadora</source>
        <translation>Transportadora</translation>
    </message>
    <message>
        <source>Veículo</source>
        <translation>Vehículo</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>Matrícula</translation>
    </message>
    <message>
        <source>Inclui Item</source>
        <translation>Incluye Ítem</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>No. Caixa</source>
        <translation>Nro. Caja</translation>
    </message>
    <message>
        <source>SIF</source>
        <translation>SIF</translation>
    </message>
    <message>
        <source>Produção</source>
        <translation>Producción</translation>
    </message>
    <message>
        <source>Pedido</source>
        <translation>Pedido</translation>
    </message>
    <message>
        <source>Cod.</source>
        <translation>Cód.</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Motivo</translation>
    </message>
    <message>
        <source>Atenção! Boletim de Ocorrência não encontrado ou não esta marcado que possui Recepção Física. Por favor, verifique!</source>
        <translation>¡Atención! Boletín de Ocurrencia no encontrado o no marcado con Recepción Física. ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Recepção Física já cadastrada para este Boletim de Ocorrência!</source>
        <translation>¡Recepción Física ya registrada para este Boletín de Ocurrencia!</translation>
    </message>
    <message>
        <source>O Motivo da devolução informado neste item é referente a quebra de peso. Não é possível </source>
        <translation>El Motivo de devolución informado en este ítem se refiere a pérdida de peso. No es posible </translation>
    </message>
    <message>
        <source>fazer a recepção física. Confirme este motivo nos itens do Boletim de Ocorrência!</source>
        <translation>hacer la recepción física. ¡Confirme este motivo en los ítems del Boletín de Ocurrencia!</translation>
    </message>
    <message>
        <source>A recepção de produtos não está disponível.</source>
        <translation>La recepción de productos no está disponible.</translation>
    </message>
</context>
<context>
    <name>TF_DevolucaoEntradaFisicaDetalheProduto</name>
    <message>
        <source>Detalhe Entrada Física de Devoluções</source>
        <translation>Detalle Entrada Física de Devoluciones</translation>
    </message>
    <message>
        <source> - Estação de Trabalho: </source>
        <translation> - Estación de Trabajo: </translation>
    </message>
    <message>
        <source>Balança</source>
        <translation>Balanza</translation>
    </message>
    <message>
        <source>Scanner</source>
        <translation>Escáner</translation>
    </message>
    <message>
        <source>&amp;Carregar GRF</source>
        <translation>&amp;Cargar GRF</translation>
    </message>
    <message>
        <source>Carregar GRF</source>
        <translation>Cargar GRF</translation>
    </message>
    <message>
        <source>Confirma Peso</source>
        <translation>Confirma Peso</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Qtde</source>
        <translation>Cant.</translation>
    </message>
    <message>
        <source>No. Caixa</source>
        <translation>N.º Caja</translation>
    </message>
    <message>
        <source>SIF</source>
        <translation>SIF</translation>
    </message>
    <message>
        <source>Produção</source>
        <translation>Producción</translation>
    </message>
    <message>
        <source>Forma Entrada</source>
        <translation>Forma Entrada</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destino</translation>
    </message>
    <message>
        <source>Pesagens</source>
        <translation>Pesajes</translation>
    </message>
    <message>
        <source>Itens</source>
        <translation>Ítems</translation>
    </message>
    <message>
        <source>Etiquetas</source>
        <translation>Etiquetas</translation>
    </message>
    <message>
        <source>Atenção! Filtros Dinâmicos Desabilitados, clique com o botão direito do mouse para ativá-lo!</source>
        <translation>¡Atención! Filtros dinámicos deshabilitados, haga clic con el botón derecho del ratón para activarlos.</translation>
    </message>
    <message>
        <source> ainda não está disponível.</source>
        <translation> aún no está disponible.</translation>
    </message>
    <message>
        <source>Operação não permitida para a Versão 2 de Controle de Estoque!</source>
        <translation>¡Operación no permitida para la Versión 2 de Control de Stock!</translation>
    </message>
    <message>
        <source>O Produto </source>
        <translation>El Producto </translation>
    </message>
    <message>
        <source> está configurado como Movimentação Produto Autmático Sem código de Barras, será possível utilizar somente a opção Balança!</source>
        <translation> está configurado como Movimiento de Producto Automático Sin código de barras, ¡solo será posible utilizar la opción Balanza!</translation>
    </message>
    <message>
        <source>Motivo de Devolução não cadastrado no Sistema!</source>
        <translation>¡Motivo de Devolución no registrado en el Sistema!</translation>
    </message>
    <message>
        <source>&lt; Nenhum &gt;</source>
        <translation>&lt; Ninguno &gt;</translation>
    </message>
    <message>
        <source>Idioma informado não encontrado!</source>
        <translation>¡Idioma informado no encontrado!</translation>
    </message>
    <message>
        <source>Atenção! Almoxarifado não cadastrado ou inativo no sistema! </source>
        <translation>¡Atención! ¡Almacén no registrado o inactivo en el sistema! </translation>
    </message>
    <message>
        <source>Produto não cadastrado como carne com osso!</source>
        <translation>¡Producto no registrado como carne con hueso!</translation>
    </message>
    <message>
        <source>O Produto escolhido não é um Produto de Composição!</source>
        <translation>¡El Producto elegido no es un Producto de Composición!</translation>
    </message>
    <message>
        <source>Atenção! Usuário sem permissão para Expedição Manual!!</source>
        <translation>¡Atención! ¡¡Usuario sin permiso para Expedición Manual!!</translation>
    </message>
    <message>
        <source>Não foi possível abrir a porta de comunicação: </source>
        <translation>No fue posible abrir el puerto de comunicación: </translation>
    </message>
    <message>
        <source>Balança não conectada</source>
        <translation>Balanza no conectada</translation>
    </message>
    <message>
        <source>Erro na Rotina de Pesagem Genérica. Erro:</source>
        <translation>Error en la Rutina de Pesaje Genérica. Error:</translation>
    </message>
    <message>
        <source>Boletim de Ocorrência</source>
        <translation>Boletín de Ocurrencia</translation>
    </message>
    <message>
        <source>Devolução - Entrada Física</source>
        <translation>Devolución - Entrada Física</translation>
    </message>
    <message>
        <source>Etiqueta</source>
        <translation>Etiqueta</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Paletizar</source>
        <translation>Paletizar</translation>
    </message>
    <message>
        <source>Porta Impressora</source>
        <translation>Puerto Impresora</translation>
    </message>
    <message>
        <source>Imprimir Etiqueta</source>
        <translation>Imprimir Etiqueta</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Motivo</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Quantidade Peças</source>
        <translation>Cantidad Piezas</translation>
    </message>
    <message>
        <source>Data Produção</source>
        <translation>Fecha Producción</translation>
    </message>
    <message>
        <source>Data Abate</source>
        <translation>Fecha Faena</translation>
    </message>
    <message>
        <source>Data Validade</source>
        <translation>Fecha Vencimiento</translation>
    </message>
    <message>
        <source>Almoxarifado</source>
        <translation>Almacén</translation>
    </message>
    <message>
        <source>Idioma</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Peso Bruto</source>
        <translation>Peso Bruto</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tara</translation>
    </message>
    <message>
        <source>Líquido</source>
        <translation>Neto</translation>
    </message>
    <message>
        <source>Aguardando Pesagem...</source>
        <translation>Esperando Pesaje...</translation>
    </message>
    <message>
        <source>F5 - &amp;Confirma</source>
        <translation>F5 - &amp;Confirma</translation>
    </message>
    <message>
        <source>Pesagem Automática</source>
        <translation>Pesaje Automático</translation>
    </message>
    <message>
        <source>Gancheira</source>
        <translation>Gancho</translation>
    </message>
    <message>
        <source>Etiq. Pallet</source>
        <translation>Etiq. Palé</translation>
    </message>
    <message>
        <source>CodBar</source>
        <translation>CodBar</translation>
    </message>
    <message>
        <source>Exclui Item</source>
        <translation>Elimina Ítem</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Visualizar</source>
        <translation>Visualizar</translation>
    </message>
    <message>
        <source>Visualizar a última etiqueta impressa</source>
        <translation>Visualizar la última etiqueta impresa</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Elimina</translation>
    </message>
    <message>
        <source>A&amp;tivar Filtros</source>
        <translation>Ac&amp;tivar Filtros</translation>
    </message>
    <message>
        <source>Atenção! É para realizar Paletização é necessário configurar a Impressora nos Parametros de Produto/Estação de Trabalho/Impressoras. Por favor, verifique!</source>
        <translation>¡Atención! Para realizar la Paletización es necesario configurar la Impresora en Parámetros de Producto/Estación de Trabajo/Impresoras. ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Para leitura de etiquetas de pallet, é necessário habilitar a opção &quot;Pallet&quot;</source>
        <translation>Para leer etiquetas de pallet, es necesario habilitar la opción &quot;Pallet&quot;</translation>
    </message>
    <message>
        <source>Código de barras do Pallet inválido</source>
        <translation>Código de barras del Pallet inválido</translation>
    </message>
    <message>
        <source>É necessário informar a &quot;Porta&quot; para impressão da etiqueta do novo Pallet!</source>
        <translation>¡Es necesario informar el &quot;Puerto&quot; para la impresión de la etiqueta del nuevo Pallet!</translation>
    </message>
    <message>
        <source>Atenção! Pallet Inválido!</source>
        <translation>¡Atención! ¡Pallet Inválido!</translation>
    </message>
    <message>
        <source>Atenção! O Pallet informado já foi lido!</source>
        <translation>¡Atención! ¡El Pallet informado ya fue leído!</translation>
    </message>
    <message>
        <source>Atenção! Pallet Vazio!</source>
        <translation>¡Atención! ¡Pallet Vacío!</translation>
    </message>
    <message>
        <source>Atenção! SIF não permitido!</source>
        <translation>¡Atención! ¡SIF no permitido!</translation>
    </message>
    <message>
        <source>Os produtos vendidos pertencem ao(s) SIF(s):  </source>
        <translation>Los productos vendidos pertenecen a los SIF(s):  </translation>
    </message>
    <message>
        <source>Atenção SIF não informado! Vefique!</source>
        <translation>¡Atención SIF no informado! ¡Verifique!</translation>
    </message>
    <message>
        <source>Atenção! Os pedidos refaturados a partir do pedido </source>
        <translation>¡Atención! Los pedidos refacturados a partir del pedido </translation>
    </message>
    <message>
        <source> formam um ciclo (pedido </source>
        <translation> forman un ciclo (pedido </translation>
    </message>
    <message>
        <source> repetido). Verifique os refaturamentos!</source>
        <translation> repetido). ¡Verifique las refacturaciones!</translation>
    </message>
    <message>
        <source>Número da caixa (</source>
        <translation>¡Número de caja (</translation>
    </message>
    <message>
        <source>) inválido!</source>
        <translation>) inválido!</translation>
    </message>
    <message>
        <source>Caixa não encontrada no pedido </source>
        <translation>¡Caja no encontrada en el pedido </translation>
    </message>
    <message>
        <source> e produto </source>
        <translation> y producto </translation>
    </message>
    <message>
        <source>Caixa não encontrada!</source>
        <translation>¡Caja no encontrada!</translation>
    </message>
    <message>
        <source>Atenção! Produto informado está parametrizado como movimentação manual, verifique o cadastro do Produto.</source>
        <translation>¡Atención! El Producto informado está parametrizado con movimiento manual, verifique el registro del Producto.</translation>
    </message>
    <message>
        <source>A etiqueta informada não pertence ao produto escolhido!</source>
        <translation>¡La etiqueta informada no pertenece al producto elegido!</translation>
    </message>
    <message>
        <source>Esta caixa já foi lida. Não será possível recepcioná-la!</source>
        <translation>Esta caja ya fue leída. ¡No será posible recibirla!</translation>
    </message>
    <message>
        <source>Esta caixa está cancelada. Não será possível recepcioná-la!</source>
        <translation>Esta caja está cancelada. ¡No será posible recibirla!</translation>
    </message>
    <message>
        <source>Código EAN do produto não cadastrado ou parametrizado com quantidade de dígitos diferente no cadastro de &quot;Parâmetros de Código de Barras&quot;!</source>
        <translation>¡Código EAN del producto no registrado o parametrizado con una cantidad de dígitos diferente en el registro de &quot;Parámetros de Código de Barras&quot;!</translation>
    </message>
    <message>
        <source>Este produto não pertence ao Boletim de Ocorrência informado! </source>
        <translation>¡Este producto no pertenece al Boletín de Ocurrencia informado! </translation>
    </message>
    <message>
        <source>Peso do produto deve ser maior que zero!</source>
        <translation>¡El peso del producto debe ser mayor que cero!</translation>
    </message>
    <message>
        <source>ATENÇÃO! É necessário informar a Data de Abate. Por favor verifique.</source>
        <translation>¡ATENCIÓN! Es necesario informar la Fecha de Faena. Por favor verifique.</translation>
    </message>
    <message>
        <source>Destino da Recepção inválido!</source>
        <translation>¡Destino de la Recepción inválido!</translation>
    </message>
    <message>
        <source>A Data Abate não pode ser maior que a Data Atual!</source>
        <translation>¡La Fecha Faena no puede ser mayor que la Fecha Actual!</translation>
    </message>
    <message>
        <source>Problemas ao localizar o Idioma da Etiqueta a ser Impressa!</source>
        <translation>¡Problemas al localizar el Idioma de la Etiqueta a Imprimir!</translation>
    </message>
    <message>
        <source>.:: Erro ::.</source>
        <translation>.:: Error ::.</translation>
    </message>
    <message>
        <source>Idioma da Etiqueta a ser Impressa não localizado!</source>
        <translation>¡Idioma de la Etiqueta a Imprimir no localizado!</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Advertencia ::.</translation>
    </message>
    <message>
        <source>ATENÇÃO! É necessário informar a Data de Validade. Por favor verifique.</source>
        <translation>¡ATENCIÓN! Es necesario informar la Fecha de Vencimiento. Por favor verifique.</translation>
    </message>
    <message>
        <source>Não é permitido informar valor negativo para a Tara! Por favor, verifique! </source>
        <translation>¡No está permitido informar un valor negativo para la Tara! ¡Por favor, verifique! </translation>
    </message>
    <message>
        <source>É necessário informar um almoxarifado !</source>
        <translation>¡Es necesario informar un almacén !</translation>
    </message>
    <message>
        <source>O almoxarifado informado é inválido! Informar outro que seja válido.</source>
        <translation>¡El almacén informado es inválido! Informe otro que sea válido.</translation>
    </message>
    <message>
        <source>Problemas ao gerar um número de etiqueta novo.</source>
        <translation>Problemas al generar un número de etiqueta nuevo.</translation>
    </message>
    <message>
        <source>Processo abortado!</source>
        <translation>¡Proceso abortado!</translation>
    </message>
    <message>
        <source>A etiqueta deste item não pode ser impressa: nenhuma porta de impressora de etiquetas foi escolhida neste terminal.</source>
        <translation>La etiqueta de este ítem no se puede imprimir: no se eligió ningún puerto de impresora de etiquetas en este terminal.</translation>
    </message>
    <message>
        <source>Etiqueta recém criada não localizada !!!</source>
        <translation>¡¡¡Etiqueta recién creada no localizada !!!</translation>
    </message>
    <message>
        <source>É necessário configurar o Layout de Etiqueta no Cadastro de &quot;Parâmetros de Vendas&quot;!!!</source>
        <translation>¡¡¡Es necesario configurar el Layout de Etiqueta en el Registro de &quot;Parámetros de Ventas&quot;!!!</translation>
    </message>
    <message>
        <source>ATENÇÃO!  Não foi possível fazer a leitura da Tag. Verifique se a carretilha está próximo ao leitor  ou se a Tag não está danificada!</source>
        <translation>¡ATENCIÓN!  No fue posible leer el Tag. ¡Verifique si la carretilla está cerca del lector o si el Tag no está dañado!</translation>
    </message>
    <message>
        <source>Operação Cancelada ...</source>
        <translation>Operación Cancelada ...</translation>
    </message>
    <message>
        <source>Este produto tem a forma de movimentação configurada para utilizar RFID, </source>
        <translation>Este producto tiene la forma de movimiento configurada para utilizar RFID, </translation>
    </message>
    <message>
        <source>porém o terminal não está parametrizado para uso de Leitor RFID. Verifique!</source>
        <translation>pero el terminal no está parametrizado para uso de Lector RFID. ¡Verifique!</translation>
    </message>
    <message>
        <source>Código EAN do produto </source>
        <translation>¡Código EAN del producto </translation>
    </message>
    <message>
        <source> não cadastrado para a empresa </source>
        <translation> no registrado para la empresa </translation>
    </message>
    <message>
        <source>Acesse o cadastro de Produtos e cadastre para continuar!</source>
        <translation>¡Acceda al registro de Productos y regístrelo para continuar!</translation>
    </message>
    <message>
        <source>O produto </source>
        <translation>El producto </translation>
    </message>
    <message>
        <source> informado na caixa </source>
        <translation> informado en la caja </translation>
    </message>
    <message>
        <source> é diferente do produto informando neste item do B.O. Verifique! </source>
        <translation> es diferente del producto informado en este ítem del B.O. ¡Verifique! </translation>
    </message>
    <message>
        <source>Caixa não encontrada! </source>
        <translation>¡Caja no encontrada! </translation>
    </message>
    <message>
        <source>Etiqueta não encontrada! </source>
        <translation>¡Etiqueta no encontrada! </translation>
    </message>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>¿Desea excluir el registro?</translation>
    </message>
    <message>
        <source>Atenção! Esta operação irá reabrir o Pallet (</source>
        <translation>¡Atención! Esta operación reabrirá el Pallet (</translation>
    </message>
    <message>
        <source>). Deseja reabrir ?</source>
        <translation>). ¿Desea reabrirlo ?</translation>
    </message>
    <message>
        <source>Atenção! Não é possível estornar esta etiqueta pois já existe o Pallet (</source>
        <translation>¡Atención! No es posible anular esta etiqueta pues ya existe el Pallet (</translation>
    </message>
    <message>
        <source>) iniciado. Encerre ou Estorne o mesmo para prosseguir!</source>
        <translation>) iniciado. ¡Cierre o Anule el mismo para proseguir!</translation>
    </message>
    <message>
        <source>Nenhuma etiqueta foi impressa nesta tela ainda.</source>
        <translation>Todavía no se imprimió ninguna etiqueta en esta pantalla.</translation>
    </message>
    <message>
        <source>Número da caixa (%1) inválido!</source>
        <translation>¡Número de caja (%1) inválido!</translation>
    </message>
    <message>
        <source>Caixa não encontrada no pedido %1 e produto %2! </source>
        <translation>¡Caja no encontrada en el pedido %1 y producto %2! </translation>
    </message>
    <message>
        <source>Atenção! Os pedidos refaturados a partir do pedido %1 formam um ciclo (pedido %2 repetido). Verifique os refaturamentos!</source>
        <translation>¡Atención! Los pedidos refacturados a partir del pedido %1 forman un ciclo (pedido %2 repetido). ¡Verifique las refacturaciones!</translation>
    </message>
    <message>
        <source>Os produtos vendidos pertencem ao(s) SIF(s):  %1</source>
        <translation>Los productos vendidos pertenecen a los SIF(s):  %1</translation>
    </message>
    <message>
        <source>O produto %1-%2 informado na caixa %3 é diferente do produto informando neste item do B.O. Verifique! </source>
        <translation>El producto %1-%2 informado en la caja %3 es diferente del producto informado en este ítem del B.O. ¡Verifique! </translation>
    </message>
    <message>
        <source>Código EAN do produto %1 não cadastrado para a empresa %2!</source>
        <translation>¡Código EAN del producto %1 no registrado para la empresa %2!</translation>
    </message>
    <message>
        <source>Atenção! Esta operação irá reabrir o Pallet (%1). Deseja reabrir ?</source>
        <translation>¡Atención! Esta operación reabrirá el Pallet (%1). ¿Desea reabrirlo ?</translation>
    </message>
    <message>
        <source>Atenção! Não é possível estornar esta etiqueta pois já existe o Pallet (%1) iniciado. Encerre ou Estorne o mesmo para prosseguir!</source>
        <translation>¡Atención! No es posible anular esta etiqueta pues ya existe el Pallet (%1) iniciado. ¡Cierre o Anule el mismo para proseguir!</translation>
    </message>
    <message>
        <source>O Produto %1 está configurado como Movimentação Produto Autmático Sem código de Barras, será possível utilizar somente a opção Balança!</source>
        <translation>El Producto %1 está configurado como Movimiento de Producto Automático Sin código de barras, ¡solo será posible utilizar la opción Balanza!</translation>
    </message>
    <message>
        <source>Não foi possível abrir a porta de comunicação: %1</source>
        <translation>No fue posible abrir el puerto de comunicación: %1</translation>
    </message>
    <message>
        <source>%1 - Estação de Trabalho: %2</source>
        <translation>%1 - Estación de Trabajo: %2</translation>
    </message>
    <message>
        <source>Erro na Rotina de Pesagem Genérica. Erro:%1</source>
        <translation>Error en la Rutina de Pesaje Genérica. Error:%1</translation>
    </message>
    <message>
        <source>Leituras demais de uma vez: %1 leitura(s) não foram processadas. Leia essas caixas novamente.</source>
        <translation>Demasiadas lecturas a la vez: %1 lectura(s) no fueron procesadas. Lea esas cajas nuevamente.</translation>
    </message>
    <message>
        <source>Coloque a caixa na balança</source>
        <translation>Coloque la caja en la balanza</translation>
    </message>
    <message>
        <source>Informe a caixa</source>
        <translation>Informe la caja</translation>
    </message>
    <message>
        <source>Leia a etiqueta da caixa</source>
        <translation>Lea la etiqueta de la caja</translation>
    </message>
    <message>
        <source>%1 de %2 caixas  ·  %3 de %4 kg</source>
        <translation>%1 de %2 cajas  ·  %3 de %4 kg</translation>
    </message>
    <message>
        <source>acima do esperado</source>
        <translation>por encima de lo esperado</translation>
    </message>
    <message>
        <source>Caixa %1</source>
        <translation>Caja %1</translation>
    </message>
    <message>
        <source>Pallet %1 encerrado</source>
        <translation>Pallet %1 cerrado</translation>
    </message>
    <message>
        <source>Desfazer a última leitura?</source>
        <translation>¿Deshacer la última lectura?</translation>
    </message>
    <message>
        <source>Excluído: %1</source>
        <translation>Eliminado: %1</translation>
    </message>
    <message>
        <source>Peso estável</source>
        <translation>Peso estable</translation>
    </message>
    <message>
        <source>Peso em movimento</source>
        <translation>Peso en movimiento</translation>
    </message>
    <message>
        <source>Peso líquido negativo</source>
        <translation>Peso neto negativo</translation>
    </message>
    <message>
        <source>Balança sem peso</source>
        <translation>Balanza sin peso</translation>
    </message>
    <message>
        <source>Balança em sobrecarga</source>
        <translation>Balanza en sobrecarga</translation>
    </message>
    <message>
        <source>Sem leitura recente da balança</source>
        <translation>Sin lectura reciente de la balanza</translation>
    </message>
    <message>
        <source>Desfazer (Ctrl+Z)</source>
        <translation>Deshacer (Ctrl+Z)</translation>
    </message>
    <message>
        <source>Exclui o último item gravado neste terminal</source>
        <translation>Elimina el último ítem grabado en este terminal</translation>
    </message>
    <message>
        <source>É necessário informar a Data de Abate</source>
        <translation>Es necesario informar la Fecha de Faena</translation>
    </message>
    <message>
        <source>Etiqueta não impressa: %1</source>
        <translation>Etiqueta no impresa: %1</translation>
    </message>
</context>
<context>
    <name>TF_EnderecamentoPallet</name>
    <message>
        <source>Endereçamento Pallets</source>
        <translation>Ubicación de Pallets</translation>
    </message>
    <message>
        <source>Operação - F7</source>
        <translation>Operación - F7</translation>
    </message>
    <message>
        <source>Entrada</source>
        <translation>Entrada</translation>
    </message>
    <message>
        <source>Saída</source>
        <translation>Salida</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destino</translation>
    </message>
    <message>
        <source>Câmara</source>
        <translation>Cámara</translation>
    </message>
    <message>
        <source>F4-Consulta</source>
        <translation>F4-Consulta</translation>
    </message>
    <message>
        <source>Endereço</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>Código de Barras</source>
        <translation>Código de Barras</translation>
    </message>
    <message>
        <source>CodBar &amp;Manual</source>
        <translation>CodBar &amp;Manual</translation>
    </message>
    <message>
        <source>&lt;F8&gt; Configurar</source>
        <translation>&lt;F8&gt; Configurar</translation>
    </message>
    <message>
        <source>&lt;F2&gt; &amp;Consulta</source>
        <translation>&lt;F2&gt; &amp;Consulta</translation>
    </message>
    <message>
        <source>Pallet</source>
        <translation>Pallet</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Cliente</translation>
    </message>
    <message>
        <source>Contrato</source>
        <translation>Contrato</translation>
    </message>
    <message>
        <source>Endereço Almoxarifado</source>
        <translation>Dirección Almacén</translation>
    </message>
    <message>
        <source>Qtde Etiquetas</source>
        <translation>Cant. Etiquetas</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Situación</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Origen</translation>
    </message>
    <message>
        <source>Atenção!<byte value="xd"/>Estação de trabalho %1 não configurada nos Parâmetros de Produção!</source>
        <translation>¡Atención!<byte value="xd"/>Estación de trabajo %1 no configurada en los Parámetros de Producción!</translation>
    </message>
    <message>
        <source>Não foi possível iniciar o leitor na porta: %1</source>
        <translation>No fue posible iniciar el lector en el puerto: %1</translation>
    </message>
    <message>
        <source>CodBar Manual - Código de Barras</source>
        <translation>CodBar Manual - Código de Barras</translation>
    </message>
    <message>
        <source>Código de Barras:</source>
        <translation>Código de Barras:</translation>
    </message>
    <message>
        <source>Código de Barras - Manual</source>
        <translation>Código de Barras - Manual</translation>
    </message>
    <message>
        <source>Operação cancelada!</source>
        <translation>¡Operación cancelada!</translation>
    </message>
</context>
<context>
    <name>TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copiar información técnica</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados foi perdida. Feche a tela e tente novamente.</source>
        <translation>Se perdió la conexión con la base de datos. Cierre la pantalla e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Sem conexão com o banco de dados.</source>
        <translation>Sin conexión con la base de datos.</translation>
    </message>
</context>
<context>
    <name>TF_FramePaletizar</name>
    <message>
        <source>Paletização</source>
        <translation>Paletización</translation>
    </message>
    <message>
        <source>F3 - Encerrar</source>
        <translation>F3 - Cerrar</translation>
    </message>
    <message>
        <source>F7 - Endereçar</source>
        <translation>F7 - Ubicar</translation>
    </message>
    <message>
        <source>F8 - Etiqueta</source>
        <translation>F8 - Etiqueta</translation>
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
        <translation>Cant.</translation>
    </message>
    <message>
        <source>Restante</source>
        <translation>Restante</translation>
    </message>
    <message>
        <source>Câmara</source>
        <translation>Cámara</translation>
    </message>
    <message>
        <source>Endereço</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>Atenção! Não é possível encerrar um pallet que ainda não começou a ser produzido!</source>
        <translation>¡Atención! No es posible cerrar un pallet que aún no comenzó a producirse!</translation>
    </message>
    <message>
        <source>Deseja encerrar o Pallet: %1 e emitir a etiqueta do mesmo?</source>
        <translation>¿Desea cerrar el Pallet: %1 y emitir su etiqueta?</translation>
    </message>
    <message>
        <source>O Layout (%1) encontra-se inativo! Por favor, verifique! </source>
        <translation>¡El Layout (%1) está inactivo! Por favor, verifique! </translation>
    </message>
    <message>
        <source>Atenção! Somente é possível realizar a Impressão de Pallets Completos/Encerrados.</source>
        <translation>¡Atención! Solo es posible imprimir Pallets Completos/Cerrados.</translation>
    </message>
</context>
<context>
    <name>TF_ImpressaoEtiquetaInternaGRF</name>
    <message>
        <source>Selecionar Pacotes GRF</source>
        <translation>Seleccionar Paquetes GRF</translation>
    </message>
    <message>
        <source>&amp;Arquivos</source>
        <translation>&amp;Archivos</translation>
    </message>
    <message>
        <source>Envia .GRF para a Impressora</source>
        <translation>Envía .GRF a la Impresora</translation>
    </message>
    <message>
        <source>&amp;Porta</source>
        <translation>&amp;Puerto</translation>
    </message>
    <message>
        <source>Porta Impressora</source>
        <translation>Puerto Impresora</translation>
    </message>
    <message>
        <source>Pacotes</source>
        <translation>Paquetes</translation>
    </message>
    <message>
        <source>Layouts Utilizados</source>
        <translation>Layouts Utilizados</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar Todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar Todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir Selección</translation>
    </message>
    <message>
        <source>Código Pacote</source>
        <translation>Código Paquete</translation>
    </message>
    <message>
        <source>Descrição Pacote</source>
        <translation>Descripción Paquete</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>A porta de impressão não foi selecionada!</source>
        <translation>¡No se seleccionó el puerto de impresión!</translation>
    </message>
    <message>
        <source>É Necessário selecionar ao menos um pacote com arquivo!</source>
        <translation>¡Es Necesario seleccionar al menos un paquete con archivo!</translation>
    </message>
    <message>
        <source>Visualiza a etiqueta do Layout selecionado</source>
        <translation>Visualiza la etiqueta del Layout seleccionado</translation>
    </message>
    <message>
        <source>&amp;Visualizar</source>
        <translation>&amp;Visualizar</translation>
    </message>
</context>
<context>
    <name>TF_ImpressaoEtiquetaInternaGRF_Enviar</name>
    <message>
        <source>Selecionar Arquivos</source>
        <translation>Seleccionar Archivos</translation>
    </message>
    <message>
        <source>&amp;Enviar</source>
        <translation>&amp;Enviar</translation>
    </message>
    <message>
        <source>Envia .GRF para a Impressora</source>
        <translation>Envía .GRF a la Impresora</translation>
    </message>
    <message>
        <source>Arquivo GRF</source>
        <translation>Archivo GRF</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Pacote</source>
        <translation>Paquete</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>É Necessário selecionar ao menos um arquivo!</source>
        <translation>¡Es Necesario seleccionar al menos un archivo!</translation>
    </message>
    <message>
        <source>Falhou</source>
        <translation>Falló</translation>
    </message>
    <message>
        <source>Enviado com sucesso!</source>
        <translation>¡Enviado con éxito!</translation>
    </message>
    <message>
        <source>Procedimento de Envio concluído com falhas, verifique e tente novamente!</source>
        <translation>¡Procedimiento de Envío concluido con fallas, verifique e intente nuevamente!</translation>
    </message>
    <message>
        <source>Procedimento de Envio concluído!</source>
        <translation>¡Procedimiento de Envío concluido!</translation>
    </message>
    <message>
        <source>Porta inválida! (%1)</source>
        <translation>¡Puerto inválido! (%1)</translation>
    </message>
    <message>
        <source>FALHA: Acesso Negado. Arquivo %1</source>
        <translation>FALLA: Acceso Denegado. Archivo %1</translation>
    </message>
    <message>
        <source>SUCESSO: Arquivo %1 OK!</source>
        <translation>ÉXITO: Archivo %1 OK!</translation>
    </message>
    <message>
        <source>FALHA: %1. Arquivo %2</source>
        <translation>FALLA: %1. Archivo %2</translation>
    </message>
</context>
<context>
    <name>TF_ImpressaoEtiquetasMensagem</name>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Sí</translation>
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
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Sí</translation>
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
        <translation>&amp;Buscar</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5</name>
    <message>
        <source>Iniciado</source>
        <translation>Iniciado</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Finalizado</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Conteniendo</translation>
    </message>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancela</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Tabla</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancela</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Localizar</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5Report</name>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda </translation>
    </message>
</context>
<context>
    <name>TF_PortaImpressao</name>
    <message>
        <source>Porta Impressão</source>
        <translation>Puerto de Impresión</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Confirma a Porta de Impressão</source>
        <translation>Confirma el Puerto de Impresión</translation>
    </message>
    <message>
        <source>Porta</source>
        <translation>Puerto</translation>
    </message>
    <message>
        <source>A porta de impressão não foi selecionada!</source>
        <translation>¡No se seleccionó el puerto de impresión!</translation>
    </message>
    <message>
        <source>Não foi possível gravar a porta de impressão em %1</source>
        <translation>No fue posible grabar el puerto de impresión en %1</translation>
    </message>
</context>
<context>
    <name>TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Inconsistencias Contables</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Relación de Inconsistencias de Contabilización</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Empresa:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Período:</translation>
    </message>
    <message>
        <source>Emissão: %1</source>
        <translation>Emisión: %1</translation>
    </message>
    <message>
        <source>Pag.: %1</source>
        <translation>Pág.: %1</translation>
    </message>
</context>
<context>
    <name>TF_SelecionarBalanca</name>
    <message>
        <source>Balanças</source>
        <translation>Balanzas</translation>
    </message>
    <message>
        <source>Balança</source>
        <translation>Balanza</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Selecionar Balança</source>
        <translation>Seleccionar Balanza</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la pantalla</translation>
    </message>
    <message>
        <source>Modelo</source>
        <translation>Modelo</translation>
    </message>
    <message>
        <source>&amp;Detectar</source>
        <translation>&amp;Detectar</translation>
    </message>
    <message>
        <source>Detectar o modelo da balança</source>
        <translation>Detectar el modelo de la balanza</translation>
    </message>
    <message>
        <source>Parâmetros do terminal</source>
        <translation>Parámetros del terminal</translation>
    </message>
    <message>
        <source>Não foi possível abrir a porta de comunicação: %1</source>
        <translation>No fue posible abrir el puerto de comunicación: %1</translation>
    </message>
    <message>
        <source>Nenhum modelo de balança respondeu.</source>
        <translation>Ningún modelo de balanza respondió.</translation>
    </message>
    <message>
        <source>Modelo detectado: %1</source>
        <translation>Modelo detectado: %1</translation>
    </message>
</context>
<context>
    <name>TF_VisualizaEtiqueta</name>
    <message>
        <source>Visualizar</source>
        <translation>Visualizar</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Nenhuma etiqueta (^XA ... ^XZ) no texto.</source>
        <translation>Ninguna etiqueta (^XA ... ^XZ) en el texto.</translation>
    </message>
    <message>
        <source>%1 etiqueta(s), %2 cópia(s), %3 dpi</source>
        <translation>%1 etiqueta(s), %2 copia(s), %3 dpi</translation>
    </message>
    <message>
        <source>Comandos não desenhados: %1</source>
        <translation>Comandos no dibujados: %1</translation>
    </message>
    <message>
        <source>O Layout Etiqueta (%1) não tem Código ZPL para %2 dpi.</source>
        <translation>El Layout Etiqueta (%1) no tiene Código ZPL para %2 dpi.</translation>
    </message>
    <message>
        <source>Etiqueta sem registro de envio neste terminal.</source>
        <translation>Etiqueta sin registro de envío en este terminal.</translation>
    </message>
    <message>
        <source>Etiqueta %1</source>
        <translation>Etiqueta %1</translation>
    </message>
    <message>
        <source>Etiqueta gravada na porta, que não informa se saiu no papel.</source>
        <translation>Etiqueta grabada en el puerto, que no informa si salió en el papel.</translation>
    </message>
</context>
<context>
    <name>TField</name>
    <message>
        <source>&apos;%1&apos; não é uma data válida.</source>
        <translation>&apos;%1&apos; no es una fecha válida.</translation>
    </message>
    <message>
        <source>Valor informado excede o tamanho do campo.</source>
        <translation>El valor informado excede el tamaño del campo.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é um número válido.</source>
        <translation>&apos;%1&apos; no es un número válido.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é um valor inteiro válido.</source>
        <translation>&apos;%1&apos; no es un valor entero válido.</translation>
    </message>
    <message>
        <source>O registro foi alterado ou excluído por outro usuário. Os dados foram recarregados; verifique e repita a operação.</source>
        <translation>El registro fue modificado o eliminado por otro usuario. Los datos se recargaron; verifique y repita la operación.</translation>
    </message>
    <message>
        <source>O registro está em uso em outro terminal. Aguarde alguns instantes e tente novamente.</source>
        <translation>El registro está en uso en otro terminal. Espere unos instantes e intente de nuevo.</translation>
    </message>
</context>
<context>
    <name>TGeraEtiquetaTesteira</name>
    <message>
        <source>Problemas com a impressão da Etiqueta Pallet!</source>
        <translation>¡Problemas con la impresión de la Etiqueta Pallet!</translation>
    </message>
    <message>
        <source>Etiquetas : 1 de %1</source>
        <translation>Etiquetas : 1 de %1</translation>
    </message>
    <message>
        <source>Etiquetas Impressas: %1 de %2</source>
        <translation>Etiquetas Impresas: %1 de %2</translation>
    </message>
    <message>
        <source>Verifique a existência do Layout Informado(%1)!</source>
        <translation>¡Verifique la existencia del Layout Informado(%1)!</translation>
    </message>
    <message>
        <source>Não foi possível criar a pasta %1</source>
        <translation>No se pudo crear la carpeta %1</translation>
    </message>
    <message>
        <source>Arquivo de impressão já existe: %1</source>
        <translation>El archivo de impresión ya existe: %1</translation>
    </message>
    <message>
        <source>O Layout Informado(%1) encontra-se inativo! Por favor, verifique!</source>
        <translation>¡El Layout Informado(%1) está inactivo! ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! Parametros: %2Total parametros: %3</source>
        <translation>Etiqueta no impresa, haga el pesaje nuevamente.Layout (%1) ! Parámetros: %2Total parámetros: %3</translation>
    </message>
    <message>
        <source>Não foi possível criar o arquivo de impressão %1</source>
        <translation>No se pudo crear el archivo de impresión %1</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo de impressão %1</source>
        <translation>No se pudo grabar el archivo de impresión %1</translation>
    </message>
    <message>
        <source>Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !<byte value="xd"/>%1 - %2!<byte value="xd"/><byte value="xd"/>%3</source>
        <translation>Error al Imprimir Etiqueta. ¡Verifique el Lay-Out de Impresión !<byte value="xd"/>%1 - %2!<byte value="xd"/><byte value="xd"/>%3</translation>
    </message>
</context>
<context>
    <name>TLeituraGS1</name>
    <message>
        <source>Leitura GS1 incompleta: o AI (%1) terminou antes do seu tamanho.</source>
        <translation>Lectura GS1 incompleta: el AI (%1) terminó antes de su tamaño.</translation>
    </message>
    <message>
        <source>Leitura GS1 inválida: %1.</source>
        <translation>Lectura GS1 inválida: %1.</translation>
    </message>
    <message>
        <source>o AI (%1) está vazio</source>
        <translation>el AI (%1) está vacío</translation>
    </message>
    <message>
        <source>o AI (%1) passa de %2 caracteres</source>
        <translation>el AI (%1) supera %2 caracteres</translation>
    </message>
    <message>
        <source>caractere não permitido no AI (%1)</source>
        <translation>carácter no permitido en el AI (%1)</translation>
    </message>
    <message>
        <source>o AI (%1) aparece duas vezes com valores diferentes</source>
        <translation>el AI (%1) aparece dos veces con valores diferentes</translation>
    </message>
    <message>
        <source>a leitura termina no meio de um AI</source>
        <translation>la lectura termina en medio de un AI</translation>
    </message>
    <message>
        <source>esperava um AI na posição %1</source>
        <translation>se esperaba un AI en la posición %1</translation>
    </message>
    <message>
        <source>AI (%1) desconhecido na leitura GS1.</source>
        <translation>AI (%1) desconocido en la lectura GS1.</translation>
    </message>
    <message>
        <source>nenhum AI na leitura</source>
        <translation>ningún AI en la lectura</translation>
    </message>
    <message>
        <source>esperava um AI entre parênteses na posição %1</source>
        <translation>se esperaba un AI entre paréntesis en la posición %1</translation>
    </message>
    <message>
        <source>data inexistente no AI (%1)</source>
        <translation>fecha inexistente en el AI (%1)</translation>
    </message>
    <message>
        <source>data incompleta no AI (%1)</source>
        <translation>fecha incompleta en el AI (%1)</translation>
    </message>
    <message>
        <source>leitura vazia</source>
        <translation>lectura vacía</translation>
    </message>
    <message>
        <source>Dígito verificador do GTIN (01) %1 não confere: leitura incorreta.</source>
        <translation>El dígito verificador del GTIN (01) %1 no coincide: lectura incorrecta.</translation>
    </message>
    <message>
        <source>Dígito verificador do SSCC (00) %1 não confere: leitura incorreta.</source>
        <translation>El dígito verificador del SSCC (00) %1 no coincide: lectura incorrecta.</translation>
    </message>
</context>
<context>
    <name>TParametrosEtiquetaList</name>
    <message>
        <source>Atenção Problemas no parâmetro %1 com valor %2 e tipo de dados %3</source>
        <translation>Atención Problemas en el parámetro %1 con valor %2 y tipo de datos %3</translation>
    </message>
    <message>
        <source>Layout Etiqueta (%1) não localizado. Por favor verifique.</source>
        <translation>Layout Etiqueta (%1) no encontrado. Por favor verifique.</translation>
    </message>
    <message>
        <source>O campo Comando SQL do Layout Etiqueta (%1) está vazio. Por favor verifique.</source>
        <translation>El campo Comando SQL del Layout Etiqueta (%1) está vacío. Por favor verifique.</translation>
    </message>
    <message>
        <source>O campo Código ZPL %1 do Layout Etiqueta (%2) está vazio. Por favor verifique.</source>
        <translation>El campo Código ZPL %1 del Layout Etiqueta (%2) está vacío. Por favor verifique.</translation>
    </message>
    <message>
        <source>Resolução da impressora (%1) inválida para o Layout Etiqueta (%2). Por favor verifique.</source>
        <translation>Resolución de la impresora (%1) no válida para el Layout Etiqueta (%2). Por favor verifique.</translation>
    </message>
    <message>
        <source>Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) não previsto na Rotina de Impressão</source>
        <translation>Parámetro (%1) informado en el SQL del Layout de Etiqueta (%2) no previsto en la Rutina de Impresión</translation>
    </message>
    <message>
        <source>O Comando SQL do Layout Etiqueta (%1) não retornou dados. Etiqueta não impressa.</source>
        <translation>El Comando SQL del Layout Etiqueta (%1) no devolvió datos. Etiqueta no impresa.</translation>
    </message>
</context>
<context>
    <name>TRegrasPallet</name>
    <message>
        <source>Atenção!<byte value="xd"/>É necessário informar o Endereço antes de realizar a leitura do Pallet.</source>
        <translation>¡Atención!<byte value="xd"/>Es necesario informar la Dirección antes de leer el Pallet.</translation>
    </message>
    <message>
        <source>Atenção! Câmara não encontrada ou não pertence a Empresa conectada. Por favor, verifique!</source>
        <translation>¡Atención! Cámara no encontrada o no pertenece a la Empresa conectada. Por favor, verifique!</translation>
    </message>
    <message>
        <source>Endereço não encontrado ou não disponível!</source>
        <translation>¡Dirección no encontrada o no disponible!</translation>
    </message>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA!<byte value="xd"/>Endereço Almoxarifado é do tipo Único e já existe um pallet endereçado.</source>
        <translation>¡OPERACIÓN NO PERMITIDA!<byte value="xd"/>La Dirección de Almacén es del tipo Única y ya tiene un pallet ubicado.</translation>
    </message>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA!<byte value="xd"/>Endereço Almoxarifado já alocado.</source>
        <translation>¡OPERACIÓN NO PERMITIDA!<byte value="xd"/>Dirección de Almacén ya ocupada.</translation>
    </message>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA!<byte value="xd"/>Endereço Almoxarifado é do tipo Coletivo com Capacidade para %1 Pallets<byte value="xd"/>e já existe(m) %2 Pallets endereçados.</source>
        <translation>¡OPERACIÓN NO PERMITIDA!<byte value="xd"/>La Dirección de Almacén es del tipo Colectiva con Capacidad para %1 Pallets<byte value="xd"/>y ya existe(n) %2 Pallets ubicados.</translation>
    </message>
    <message>
        <source>Endereço não pode ser utilizado porque ele está bloqueado pelo Motivo: &quot;%1&quot; !</source>
        <translation>La dirección no puede utilizarse porque está bloqueada por el Motivo: &quot;%1&quot; !</translation>
    </message>
    <message>
        <source>Etiqueta fora do Padrão de Pallet!<byte value="xd"/>A 1° posição deve ser &quot;P&quot; e foi lido &quot;%1&quot;</source>
        <translation>¡Etiqueta fuera del Patrón de Pallet!<byte value="xd"/>La 1° posición debe ser &quot;P&quot; y se leyó &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Etiqueta fora do Padrão de Pallet!<byte value="xd"/>O N° do Pallet lido &quot;%1&quot; deve ser numérico!</source>
        <translation>¡Etiqueta fuera del Patrón de Pallet!<byte value="xd"/>El N° de Pallet leído &quot;%1&quot; debe ser numérico!</translation>
    </message>
    <message>
        <source>Pallet &quot;%1&quot; não encontrado!</source>
        <translation>Pallet &quot;%1&quot; no encontrado!</translation>
    </message>
    <message>
        <source>Operação não permitida! O Pallet &quot;%1&quot; está &quot;%2&quot; !</source>
        <translation>¡Operación no permitida! El Pallet &quot;%1&quot; está &quot;%2&quot; !</translation>
    </message>
    <message>
        <source>Mercado de Destino do Pallet difere do Mercado de Destino do Endereço.</source>
        <translation>El Mercado de Destino del Pallet difiere del Mercado de Destino de la Dirección.</translation>
    </message>
    <message>
        <source>Já existem %1 Pallets do Produto %2 - %3 endereçadas neste endereço, e não é permitido misturar Produtos! Por favor, verifique!</source>
        <translation>Ya existen %1 Pallets del Producto %2 - %3 ubicados en esta dirección, y no se permite mezclar Productos! Por favor, verifique!</translation>
    </message>
    <message>
        <source>Em endereços que não permitem misturar produtos, não é permitido endereçar pallets mistos! Por favor, verifique</source>
        <translation>En direcciones que no permiten mezclar productos, no se permite ubicar pallets mixtos! Por favor, verifique</translation>
    </message>
    <message>
        <source>Mercado de Destino do Pallet: %1 difere do Mercado de Destino do Endereço.</source>
        <translation>Mercado de Destino del Pallet: %1 difiere del Mercado de Destino de la Dirección.</translation>
    </message>
    <message>
        <source>Pallet não informado!</source>
        <translation>¡Pallet no informado!</translation>
    </message>
    <message>
        <source>Necessário informar a Operação!</source>
        <translation>¡Es necesario informar la Operación!</translation>
    </message>
</context>
<context>
    <name>U_ImpressaoEtiquetas</name>
    <message>
        <source>Problemas ao enviar dados para a impressora !</source>
        <translation>¡Problemas al enviar datos a la impresora !</translation>
    </message>
    <message>
        <source>Problemas ao fechar a conexão com a impressora !</source>
        <translation>¡Problemas al cerrar la conexión con la impresora !</translation>
    </message>
    <message>
        <source>Impressora Padrão não localizada !</source>
        <translation>¡Impresora Predeterminada no encontrada !</translation>
    </message>
    <message>
        <source>Caso não exista impressora Padrão Instale uma ou use impressão diretamente para porta da Impressora selecionando por exemplo a porta</source>
        <translation>Si no existe una impresora Predeterminada instale una o use la impresión directa al puerto de la Impresora seleccionando por ejemplo el puerto</translation>
    </message>
    <message>
        <source>Impressora sem papel.</source>
        <translation>Impresora sin papel.</translation>
    </message>
    <message>
        <source>Cabeça de impressão aberta.</source>
        <translation>Cabezal de impresión abierto.</translation>
    </message>
    <message>
        <source>Impressora em pausa.</source>
        <translation>Impresora en pausa.</translation>
    </message>
    <message>
        <source>A impressora não respondeu ao pedido de estado.</source>
        <translation>La impresora no respondió a la solicitud de estado.</translation>
    </message>
    <message>
        <source>A impressora não aceitou a conexão.</source>
        <translation>La impresora no aceptó la conexión.</translation>
    </message>
    <message>
        <source>Problemas ao abrir conexão com a porta %1 da impressora !</source>
        <translation>Problemas al abrir la conexión con el puerto %1 de la impresora !</translation>
    </message>
    <message>
        <source>Problemas ao abrir a porta %1 da impressora !</source>
        <translation>Problemas al abrir el puerto %1 de la impresora !</translation>
    </message>
    <message>
        <source>Problemas ao acessar o arquivo de impressão &quot;%1&quot;!</source>
        <translation>Problemas al acceder al archivo de impresión &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>Problemas ao ler o arquivo de impressão &quot;%1&quot;!</source>
        <translation>Problemas al leer el archivo de impresión &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>Problemas ao adicionar a impressão na fila de Impressão!<byte value="xd"/><byte value="xd"/>Código Técnico do Erro =&gt; %1</source>
        <translation>¡Problemas al agregar la impresión a la cola de Impresión!<byte value="xd"/><byte value="xd"/>Código Técnico del Error =&gt; %1</translation>
    </message>
    <message>
        <source>Problemas ao transferir dados da impressão para fila de Impressão!<byte value="xd"/><byte value="xd"/>Código Técnico do Erro =&gt; %1</source>
        <translation>¡Problemas al transferir los datos de la impresión a la cola de Impresión!<byte value="xd"/><byte value="xd"/>Código Técnico del Error =&gt; %1</translation>
    </message>
    <message>
        <source>Problemas ao escalonar impressão na fila de Impressão!<byte value="xd"/><byte value="xd"/>Código Técnico do Erro =&gt; %1</source>
        <translation>¡Problemas al programar la impresión en la cola de Impresión!<byte value="xd"/><byte value="xd"/>Código Técnico del Error =&gt; %1</translation>
    </message>
    <message>
        <source>Impressora sem ribbon.</source>
        <translation>Impresora sin cinta.</translation>
    </message>
    <message>
        <source>Cabeça de impressão superaquecida.</source>
        <translation>Cabezal de impresión sobrecalentado.</translation>
    </message>
    <message>
        <source>A impressora não terminou a etiqueta no tempo limite.</source>
        <translation>La impresora no terminó la etiqueta en el tiempo límite.</translation>
    </message>
    <message>
        <source>O trabalho foi cancelado na fila de impressão.</source>
        <translation>El trabajo fue cancelado en la cola de impresión.</translation>
    </message>
    <message>
        <source>O trabalho foi abortado pela fila de impressão.</source>
        <translation>La cola de impresión abortó el trabajo.</translation>
    </message>
    <message>
        <source>O trabalho parou na fila de impressão.</source>
        <translation>El trabajo se detuvo en la cola de impresión.</translation>
    </message>
    <message>
        <source>A fila de impressão não informou o trabalho: %1</source>
        <translation>La cola de impresión no informó el trabajo: %1</translation>
    </message>
    <message>
        <source>A fila de impressão %1 está parada.</source>
        <translation>La cola de impresión %1 está detenida.</translation>
    </message>
    <message>
        <source>A fila de impressão %1 está parada: %2</source>
        <translation>La cola de impresión %1 está detenida: %2</translation>
    </message>
    <message>
        <source>A fila de impressão não terminou o trabalho no tempo limite.</source>
        <translation>La cola de impresión no terminó el trabajo en el tiempo límite.</translation>
    </message>
</context>
<context>
    <name>doca::Database</name>
    <message>
        <source>Não foi possível restabelecer a conexão com o banco de dados após %1 tentativas. Nada foi gravado. Verifique a rede e o servidor e tente novamente.</source>
        <translation>No fue posible restablecer la conexión con la base de datos después de %1 intentos. No se grabó nada. Verifique la red y el servidor e intente nuevamente.</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados foi perdida durante a gravação: não é possível saber se ela foi concluída. Confira os dados antes de repetir a operação.</source>
        <translation>La conexión con la base de datos se perdió durante la grabación: no es posible saber si se completó. Verifique los datos antes de repetir la operación.</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados foi perdida e a operação não foi concluída: nada foi gravado. A conexão será refeita na próxima operação; tente novamente.</source>
        <translation>La conexión con la base de datos se perdió y la operación no se completó: no se grabó nada. La conexión se restablecerá en la próxima operación; intente nuevamente.</translation>
    </message>
    <message>
        <source>Operação Cancelada ...</source>
        <translation>Operación Cancelada ...</translation>
    </message>
</context>
<context>
    <name>doca::EventGuard</name>
    <message>
        <source>Erro desconhecido.</source>
        <translation>Error desconocido.</translation>
    </message>
</context>
<context>
    <name>doca::TF_DetailGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>Gravar e inserir um registro</source>
        <translation>Grabar e insertar un registro</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Graba</translation>
    </message>
    <message>
        <source>Gravar e fechar a tela</source>
        <translation>Grabar y cerrar la pantalla</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Añade</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modifica</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Elimina</translation>
    </message>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>¿Desea excluir el registro?</translation>
    </message>
    <message>
        <source>Dados alterados. Deseja gravar o registro?</source>
        <translation>Datos modificados. ¿Desea grabar el registro?</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados foi perdida. As alterações não gravadas foram descartadas.</source>
        <translation>Se perdió la conexión con la base de datos. Los cambios no grabados se descartaron.</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados foi perdida.</source>
        <translation>Se perdió la conexión con la base de datos.</translation>
    </message>
</context>
<context>
    <name>doca::TF_EntryGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>Cria um novo registro</source>
        <translation>Crea un nuevo registro</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Modifica</translation>
    </message>
    <message>
        <source>Altera o registro corrente</source>
        <translation>Modifica el registro actual</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Elimina</translation>
    </message>
    <message>
        <source>Exclui o registro corrente</source>
        <translation>Elimina el registro actual</translation>
    </message>
    <message>
        <source>&amp;Localiza</source>
        <translation>&amp;Localiza</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <source>&amp;Pesquisa</source>
        <translation>&amp;Búsqueda</translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filtro</translation>
    </message>
    <message>
        <source>Filtra os dados</source>
        <translation>Filtra los datos</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprime relatório de conferência</source>
        <translation>Imprime informe de conferencia</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>Listagem %1</source>
        <translation>Listado %1</translation>
    </message>
</context>
<context>
    <name>doca::TF_FiltroGlobal2</name>
    <message>
        <source>Filtro</source>
        <translation>Filtro</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancela</translation>
    </message>
    <message>
        <source>Critério de Seleção</source>
        <translation>Criterio de Selección</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Campo</translation>
    </message>
    <message>
        <source>Operador</source>
        <translation>Operador</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Data Inválida!
<byte value="xd"/>Formato válido : DD/MM/AAAA</source>
        <translation>¡Fecha Inválida!
<byte value="xd"/>Formato válido : DD/MM/AAAA</translation>
    </message>
    <message>
        <source>Erro no Critério de Seleção!</source>
        <translation>¡Error en el Criterio de Selección!</translation>
    </message>
</context>
<context>
    <name>doca::TF_Relatorio_Default5</name>
    <message>
        <source>Visualização</source>
        <translation>Visualización</translation>
    </message>
    <message>
        <source>Título do Relatório</source>
        <translation>Título del Informe</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Emisión:</translation>
    </message>
    <message>
        <source>Página:</source>
        <translation>Página:</translation>
    </message>
    <message>
        <source>Não foi possível imprimir o relatório.</source>
        <translation>No fue posible imprimir el informe.</translation>
    </message>
</context>
<context>
    <name>doca::TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la pantalla</translation>
    </message>
</context>
<context>
    <name>doca::TPainelLeitura</name>
    <message>
        <source>Lido: %1</source>
        <translation>Leído: %1</translation>
    </message>
</context>
<context>
    <name>LabelJobs</name>
    <message>
        <source>impressa</source>
        <translation>impresa</translation>
    </message>
    <message>
        <source>não impressa, %1</source>
        <translation>no impresa, %1</translation>
    </message>
    <message>
        <source>enviada, aguardando a impressora</source>
        <translation>enviada, esperando la impresora</translation>
    </message>
    <message>
        <source>Etiqueta não impressa, %1</source>
        <translation>Etiqueta no impresa, %1</translation>
    </message>
    <message>
        <source>Falha na impressão</source>
        <translation>Falla en la impresión</translation>
    </message>
    <message>
        <source>sem confirmação da impressora</source>
        <translation>sin confirmación de la impresora</translation>
    </message>
    <message>
        <source>Não foi possível criar o arquivo de impressão %1</source>
        <translation>No fue posible crear el archivo de impresión %1</translation>
    </message>
</context>
<context>
    <name>VerificacaoEtiqueta</name>
    <message>
        <source>Código de barras da etiqueta inválido: %1</source>
        <translation>Código de barras de la etiqueta inválido: %1</translation>
    </message>
    <message>
        <source>O código de barras %1 &quot;%2&quot; fica fora da etiqueta.</source>
        <translation>El código de barras %1 &quot;%2&quot; queda fuera de la etiqueta.</translation>
    </message>
    <message>
        <source>O código de barras %1 &quot;%2&quot; da etiqueta não pôde ser lido.</source>
        <translation>El código de barras %1 &quot;%2&quot; de la etiqueta no pudo ser leído.</translation>
    </message>
    <message>
        <source>O código de barras %1 da etiqueta foi lido como &quot;%2&quot; em vez de &quot;%3&quot;.</source>
        <translation>El código de barras %1 de la etiqueta fue leído como &quot;%2&quot; en lugar de &quot;%3&quot;.</translation>
    </message>
</context>
<context>
    <name>TEstadoEtiquetas</name>
    <message>
        <source>Reimprimir Etiqueta</source>
        <translation>Reimprimir Etiqueta</translation>
    </message>
    <message>
        <source>Nenhuma etiqueta foi enviada para este item.</source>
        <translation>Ninguna etiqueta fue enviada para este ítem.</translation>
    </message>
    <message>
        <source>Etiquetas não impressas (%1)</source>
        <translation>Etiquetas no impresas (%1)</translation>
    </message>
    <message>
        <source>Última etiqueta: nenhuma enviada</source>
        <translation>Última etiqueta: ninguna enviada</translation>
    </message>
    <message>
        <source>Última etiqueta: %1</source>
        <translation>Última etiqueta: %1</translation>
    </message>
</context>
<context>
    <name>TF_EtiquetasNaoImpressas</name>
    <message>
        <source>Etiquetas não impressas</source>
        <translation>Etiquetas no impresas</translation>
    </message>
    <message>
        <source>Trabalho</source>
        <translation>Trabajo</translation>
    </message>
    <message>
        <source>Etiqueta</source>
        <translation>Etiqueta</translation>
    </message>
    <message>
        <source>Enviada em</source>
        <translation>Enviada el</translation>
    </message>
    <message>
        <source>Porta</source>
        <translation>Puerto</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Motivo</translation>
    </message>
    <message>
        <source>&amp;Reimprimir</source>
        <translation>&amp;Reimprimir</translation>
    </message>
    <message>
        <source>Reimprimir &amp;Todas</source>
        <translation>Reimprimir &amp;Todas</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>&amp;Cerrar</translation>
    </message>
    <message>
        <source>Pallet %1</source>
        <translation>Pallet %1</translation>
    </message>
    <message>
        <source>Caixa %1</source>
        <translation>Caja %1</translation>
    </message>
    <message>
        <source>Todas as etiquetas foram impressas.</source>
        <translation>Todas las etiquetas fueron impresas.</translation>
    </message>
    <message>
        <source>%1 etiqueta(s) não impressa(s).</source>
        <translation>%1 etiqueta(s) no impresa(s).</translation>
    </message>
</context>
</TS>
