<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ConnectionStringEditor</name>
    <message>
        <source>连接字符串</source>
        <translation>Connection string</translation>
    </message>
    <message>
        <source>驱动程序: %1</source>
        <translation>Driver: %1</translation>
    </message>
    <message>
        <source>数据源: %1 (%2)</source>
        <translation>Data source: %1 (%2)</translation>
    </message>
    <message>
        <source>测试连接</source>
        <translation>Test connection</translation>
    </message>
    <message>
        <source>驱动程序或数据源</source>
        <translation>Driver or data source</translation>
    </message>
    <message>
        <source>服务器</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>数据库</source>
        <translation>Database</translation>
    </message>
    <message>
        <source>用户</source>
        <translation>User</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>已连接到 %1。</source>
        <translation>Connected to %1.</translation>
    </message>
    <message>
        <source>无法连接: %1</source>
        <translation>No connection: %1</translation>
    </message>
</context>
<context>
    <name>Kinds</name>
    <message>
        <source>子对象</source>
        <translation>Child object</translation>
    </message>
    <message>
        <source>子键</source>
        <translation>Child key</translation>
    </message>
    <message>
        <source>父对象</source>
        <translation>Parent object</translation>
    </message>
    <message>
        <source>父键</source>
        <translation>Parent key</translation>
    </message>
    <message>
        <source>数据字典</source>
        <translation>Lookup</translation>
    </message>
    <message>
        <source>列表显示名</source>
        <translation>Shown in lists</translation>
    </message>
    <message>
        <source>关系</source>
        <translation>Relationships</translation>
    </message>
    <message>
        <source>关系（外键）：子对象的子键引用父对象的父键。模型设计图中的连线就是这些关系。</source>
        <translation>Relationships (foreign keys): a child object&apos;s key refers to a parent object&apos;s key. The links of the model diagram are these relationships.</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>开始注释</source>
        <translation>Comment start</translation>
    </message>
    <message>
        <source>结束注释</source>
        <translation>Comment end</translation>
    </message>
    <message>
        <source>标记开始</source>
        <translation>Expression start</translation>
    </message>
    <message>
        <source>标记结束</source>
        <translation>Expression end</translation>
    </message>
    <message>
        <source>模板开始标记</source>
        <translation>Statement start</translation>
    </message>
    <message>
        <source>模板结束标记</source>
        <translation>Statement end</translation>
    </message>
    <message>
        <source>模型开始</source>
        <translation>Model start</translation>
    </message>
    <message>
        <source>模型结束</source>
        <translation>Model end</translation>
    </message>
    <message>
        <source>元素开始</source>
        <translation>Element start</translation>
    </message>
    <message>
        <source>元素结束</source>
        <translation>Element end</translation>
    </message>
    <message>
        <source>描述</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>规则</source>
        <translation>Map rule</translation>
    </message>
    <message>
        <source>映射规则：目标语言的注释符号和模板标记，以及把属性类型代码翻译成目标类型名的属性映射。</source>
        <translation>Map rules: the target language&apos;s comment symbols and template markers, and the property maps that turn property type codes into the target&apos;s type names.</translation>
    </message>
    <message>
        <source>模型</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>模型：一组对象（表）和它们之间的关系。生成代码、设计图和反向工程都以模型为单位。</source>
        <translation>Models: a set of objects (tables) and the relationships between them. Code generation, the diagram and reverse engineering each work on one model.</translation>
    </message>
    <message>
        <source>显示名称</source>
        <translation>Display name</translation>
    </message>
    <message>
        <source>对象</source>
        <translation>Objects</translation>
    </message>
    <message>
        <source>对象：模型中的一张表或一个类，有名称、显示名称、说明和在设计图中的位置与外观。</source>
        <translation>Objects: a table or class of the model, with a name, a display name, a description and its place and look on the diagram.</translation>
    </message>
    <message>
        <source>主键</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>属性名称</source>
        <translation>Property name</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>长度</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>显示宽度</source>
        <translation>Display width</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>属性：对象的一列，有类型代码、长度、是否主键和显示宽度。</source>
        <translation>Properties: a column of an object, with a type code, a size, whether it is part of the key, and a display width.</translation>
    </message>
    <message>
        <source>类型定义</source>
        <translation>Type definitions</translation>
    </message>
    <message>
        <source>映射名</source>
        <translation>Map name</translation>
    </message>
    <message>
        <source>属性映射</source>
        <translation>Property maps</translation>
    </message>
    <message>
        <source>属性映射：映射规则中的一张类型对照表，模板里用 map(名称) 选用。</source>
        <translation>Property maps: a table of type names within a map rule, chosen in a template with map(name).</translation>
    </message>
    <message>
        <source>映射值</source>
        <translation>Mapped value</translation>
    </message>
    <message>
        <source>映射对照表</source>
        <translation>Type mappings</translation>
    </message>
    <message>
        <source>映射对照表：一个属性类型代码在目标语言中的类型名。</source>
        <translation>Type mappings: the target language&apos;s type name for one property type code.</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>Template</translation>
    </message>
    <message>
        <source>路径</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>策略</source>
        <translation>Strategies</translation>
    </message>
    <message>
        <source>策略：用哪个模型、哪个映射规则和哪个模板生成到哪个路径。路径含 * 时每个对象生成一个文件，模板中的 [*] 换成对象名。</source>
        <translation>Strategies: which model, map rule and template generate into which path. With * in the path each object gets a file of its own, and [*] in the template becomes the object&apos;s name.</translation>
    </message>
    <message>
        <source>工程</source>
        <translation>Strategy groups</translation>
    </message>
    <message>
        <source>策略组：一起运行的一组策略。选中一个策略组后用主窗口的“模型映射”生成代码。</source>
        <translation>Strategy groups: strategies run together. Select a group and use &quot;Generate Code&quot; of the main window.</translation>
    </message>
    <message>
        <source>说明</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>模版</source>
        <translation>Templates</translation>
    </message>
    <message>
        <source>模板：生成代码的文本模板，语言见&lt;a href=&quot;template-language.html&quot;&gt;模板语言参考&lt;/a&gt;。</source>
        <translation>Templates: text templates that generate code; see the &lt;a href=&quot;template-language.html&quot;&gt;template language reference&lt;/a&gt;.</translation>
    </message>
    <message>
        <source>类型名</source>
        <translation>Type name</translation>
    </message>
    <message>
        <source>类型值</source>
        <translation>Type value</translation>
    </message>
    <message>
        <source>类型：属性类型代码的名称表。</source>
        <translation>Type definitions: names for the property type codes.</translation>
    </message>
</context>
<context>
    <name>PaneLookup</name>
    <message>
        <source>%1 (未找到)</source>
        <translation>%1 (not found)</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>%1 已存在。
要替换它吗?</source>
        <translation>%1 already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>确认另存为</source>
        <translation>Confirm Save As</translation>
    </message>
    <message>
        <source>插入文档到%1</source>
        <translation>Insert a document into %1</translation>
    </message>
    <message>
        <source>没有安装打印机。</source>
        <translation>No printer is installed.</translation>
    </message>
    <message>
        <source>切换高亮语法</source>
        <translation>Choose Highlighter</translation>
    </message>
    <message>
        <source>高亮语法:</source>
        <translation>Highlighter:</translation>
    </message>
    <message>
        <source>编辑器选项</source>
        <translation>Editor Options</translation>
    </message>
    <message>
        <source>显示空白</source>
        <translation>Show blanks</translation>
    </message>
    <message>
        <source>显示行号</source>
        <translation>Show line numbers</translation>
    </message>
    <message>
        <source>字体:</source>
        <translation>Font:</translation>
    </message>
    <message>
        <source>制表符宽度:</source>
        <translation>Tab width:</translation>
    </message>
    <message>
        <source>跳转</source>
        <translation>Go to Line</translation>
    </message>
    <message>
        <source>行号 (1 - %1):</source>
        <translation>Line number (1 - %1):</translation>
    </message>
    <message>
        <source>模板文件 (*.txt *.tpl *.vtl);;所有文件 (*)</source>
        <translation>Template files (*.txt *.tpl *.vtl);;All files (*)</translation>
    </message>
    <message>
        <source>不能打开文件 %1: %2</source>
        <translation>Cannot open the file %1: %2</translation>
    </message>
    <message>
        <source>不能写入文件 %1: %2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
    <message>
        <source>新建文档</source>
        <translation>New document</translation>
    </message>
    <message>
        <source>打印失败: %1</source>
        <translation>Printing failed: %1</translation>
    </message>
    <message>
        <source>RTF 文档 (*.rtf)</source>
        <translation>RTF documents (*.rtf)</translation>
    </message>
    <message>
        <source>HTML 文档 (*.html *.htm)</source>
        <translation>HTML documents (*.html *.htm)</translation>
    </message>
    <message>
        <source>TeX 文档 (*.tex)</source>
        <translation>TeX documents (*.tex)</translation>
    </message>
    <message>
        <source>字号:</source>
        <translation>Size:</translation>
    </message>
</context>
<context>
    <name>RecentFiles</name>
    <message>
        <source>无法写入 %1: %2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
</context>
<context>
    <name>SearchDialog</name>
    <message>
        <source>替换</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>区分大小写</source>
        <translation>Match case</translation>
    </message>
    <message>
        <source>全字匹配</source>
        <translation>Whole words only</translation>
    </message>
    <message>
        <source>正则表达式</source>
        <translation>Regular expression</translation>
    </message>
    <message>
        <source>向上查找</source>
        <translation>Search backwards</translation>
    </message>
    <message>
        <source>查找下一个</source>
        <translation>Find Next</translation>
    </message>
    <message>
        <source>全部替换</source>
        <translation>Replace All</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>查找内容:</source>
        <translation>Find what:</translation>
    </message>
    <message>
        <source>替换为:</source>
        <translation>Replace with:</translation>
    </message>
</context>
<context>
    <name>SpellOptionsDialog</name>
    <message>
        <source>检查拼写</source>
        <translation>Check spelling</translation>
    </message>
    <message>
        <source>忽略含有数字的单词</source>
        <translation>Ignore words with digits</translation>
    </message>
    <message>
        <source>忽略全部大写的单词</source>
        <translation>Ignore words in capitals</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>拼写检查选项</source>
        <translation>Spelling Options</translation>
    </message>
    <message>
        <source>替换</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>替换为</source>
        <translation>With</translation>
    </message>
    <message>
        <source>语言:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>自动更正</source>
        <translation>Auto-correct</translation>
    </message>
</context>
<context>
    <name>SpellSuggestions</name>
    <message>
        <source>(无拼写建议)</source>
        <translation>(no suggestions)</translation>
    </message>
    <message>
        <source>添加到词典</source>
        <translation>Add to dictionary</translation>
    </message>
</context>
<context>
    <name>TApplication</name>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>TDlgModelMap</name>
    <message>
        <source>模型映射</source>
        <translation>Generate Code</translation>
    </message>
    <message>
        <source>映射路径：</source>
        <translation>Output folder:</translation>
    </message>
    <message>
        <source>映射</source>
        <translation>Generate</translation>
    </message>
    <message>
        <source>映射日志</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>请选择映射路径</source>
        <translation>Choose the output folder</translation>
    </message>
</context>
<context>
    <name>TDlgReserveEngineer</name>
    <message>
        <source>逆向工程</source>
        <translation>Reverse Engineering</translation>
    </message>
    <message>
        <source>选项</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>从数据库反向导入</source>
        <translation>Import from a database</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>反向导入成功!</source>
        <translation>Import succeeded!</translation>
    </message>
    <message>
        <source>反向导入失败!</source>
        <translation>Import failed!</translation>
    </message>
    <message>
        <source>导入到模型: %1</source>
        <translation>Import into model: %1</translation>
    </message>
    <message>
        <source>导入了 %1 个对象、%2 个属性和 %3 个外键。</source>
        <translation>Imported %1 objects, %2 properties and %3 foreign keys.</translation>
    </message>
    <message>
        <source>%1 个查询失败,相应的表缺少列或外键:</source>
        <translation>%1 queries failed; their tables lack columns or foreign keys:</translation>
    </message>
    <message>
        <source>只导入这些模式(用逗号分隔,留空则导入全部):</source>
        <translation>Import only these schemas (comma-separated; empty for all):</translation>
    </message>
</context>
<context>
    <name>TDlgTextEdit</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>文本编辑</source>
        <translation>Edit Text</translation>
    </message>
</context>
<context>
    <name>TEntityForm</name>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>复制(包括子项)</source>
        <translation>Copy (with children)</translation>
    </message>
    <message>
        <source>复制并追加</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>复制并追加(包括子项)</source>
        <translation>Duplicate (with children)</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>过滤</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>排序</source>
        <translation>Sort</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source> › </source>
        <translation> › </translation>
    </message>
    <message>
        <source>你确定删除吗</source>
        <translation>Delete the selected rows?</translation>
    </message>
    <message>
        <source>删除提示</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>和</source>
        <translation>and</translation>
    </message>
    <message>
        <source>或</source>
        <translation>or</translation>
    </message>
    <message>
        <source>升序</source>
        <translation>ascending</translation>
    </message>
    <message>
        <source>降序</source>
        <translation>descending</translation>
    </message>
    <message>
        <source>%1文件</source>
        <translation>%1 files</translation>
    </message>
    <message>
        <source>关闭侧栏</source>
        <translation>Close the side pane</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>比较</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>关系</source>
        <translation>Join</translation>
    </message>
    <message>
        <source>顺序</source>
        <translation>Order</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Model文件 (*.vmd)</source>
        <translation>Model files (*.vmd)</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>退出(X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>反向工程</source>
        <translation>Reverse Engineering</translation>
    </message>
    <message>
        <source>模型设计</source>
        <translation>Model Diagram</translation>
    </message>
    <message>
        <source>模板编辑</source>
        <translation>Edit Template</translation>
    </message>
    <message>
        <source>模型映射</source>
        <translation>Generate Code</translation>
    </message>
    <message>
        <source>帮助主题</source>
        <translation>Help Topics</translation>
    </message>
    <message>
        <source>主页</source>
        <translation>Home Page</translation>
    </message>
    <message>
        <source>开始使用</source>
        <translation>Get Started</translation>
    </message>
    <message>
        <source>关于...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>最近打开的文件</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>工程</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>功能</source>
        <translation>Functions</translation>
    </message>
    <message>
        <source>不是普通文件: </source>
        <translation>Not a regular file: </translation>
    </message>
    <message>
        <source>模型文件已被另一个 Velmora 打开:
%1
(%2)

仍然打开吗?</source>
        <translation>The model file is open in another Velmora:
%1
(%2)

Open it anyway?</translation>
    </message>
    <message>
        <source>打开提示</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>文件已经存在,你确定替换该文件吗?</source>
        <translation>The file already exists. Replace it?</translation>
    </message>
    <message>
        <source>覆盖提示</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>找不到初始模型 %1,新建的模型是空的</source>
        <translation>The starter model %1 is missing; the new model is empty</translation>
    </message>
    <message>
        <source>未命名</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>保存对模型的修改吗?</source>
        <translation>Save the changes to the model?</translation>
    </message>
    <message>
        <source>Velmora</source>
        <translation>Velmora</translation>
    </message>
    <message>
        <source>上次 Velmora 意外结束时留下了未保存的模型。
恢复它吗?</source>
        <translation>The last Velmora that ended without closing left an unsaved model.
Restore it?</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
</context>
<context>
    <name>TModelForm</name>
    <message>
        <source>设计中心</source>
        <translation>Design Center</translation>
    </message>
    <message>
        <source>资源</source>
        <translation>Resources</translation>
    </message>
</context>
<context>
    <name>TTEForm</name>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>搜索(&amp;S)</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>选项(&amp;O)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>新建(&amp;N)</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>打开(&amp;O)...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>另存为(&amp;A)...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>保存选择区域...</source>
        <translation>Save Selection...</translation>
    </message>
    <message>
        <source>关闭文档...</source>
        <translation>Close Document...</translation>
    </message>
    <message>
        <source>导出到RTF...</source>
        <translation>Export to RTF...</translation>
    </message>
    <message>
        <source>导出到HTML...</source>
        <translation>Export to HTML...</translation>
    </message>
    <message>
        <source>导出到TEX...</source>
        <translation>Export to TeX...</translation>
    </message>
    <message>
        <source>插入文档到光标处...</source>
        <translation>Insert Document at Caret...</translation>
    </message>
    <message>
        <source>打印(&amp;P)...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>快速打印</source>
        <translation>Quick Print</translation>
    </message>
    <message>
        <source>页面设置</source>
        <translation>Page Setup</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>撒消(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>重做(&amp;R)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>剪切(&amp;X)</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>剪切并附加</source>
        <translation>Cut and Append</translation>
    </message>
    <message>
        <source>复制(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>复制并附加</source>
        <translation>Copy and Append</translation>
    </message>
    <message>
        <source>粘贴(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>删除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>编辑(&amp;E)/删除行</source>
        <translation>&amp;Edit/Delete Line</translation>
    </message>
    <message>
        <source>删除光标处行</source>
        <translation>Delete Line at Caret</translation>
    </message>
    <message>
        <source>删除至行尾</source>
        <translation>Delete to End of Line</translation>
    </message>
    <message>
        <source>删除至行首</source>
        <translation>Delete to Start of Line</translation>
    </message>
    <message>
        <source>编辑(&amp;E)/删除词</source>
        <translation>&amp;Edit/Delete Word</translation>
    </message>
    <message>
        <source>删除光标处词</source>
        <translation>Delete Word at Caret</translation>
    </message>
    <message>
        <source>删除至词尾</source>
        <translation>Delete to End of Word</translation>
    </message>
    <message>
        <source>删除至词首</source>
        <translation>Delete to Start of Word</translation>
    </message>
    <message>
        <source>清除全部</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>全部选择(&amp;A)</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>编辑(&amp;E)/选择行</source>
        <translation>&amp;Edit/Select Line</translation>
    </message>
    <message>
        <source>选择当前行</source>
        <translation>Select Current Line</translation>
    </message>
    <message>
        <source>选择下一行</source>
        <translation>Select Next Line</translation>
    </message>
    <message>
        <source>选择上一行</source>
        <translation>Select Previous Line</translation>
    </message>
    <message>
        <source>编辑(&amp;E)/选择词</source>
        <translation>&amp;Edit/Select Word</translation>
    </message>
    <message>
        <source>选择当前词</source>
        <translation>Select Current Word</translation>
    </message>
    <message>
        <source>选择下一词</source>
        <translation>Select Next Word</translation>
    </message>
    <message>
        <source>选择上一词</source>
        <translation>Select Previous Word</translation>
    </message>
    <message>
        <source>编辑(&amp;E)/选择模式</source>
        <translation>&amp;Edit/Selection Mode</translation>
    </message>
    <message>
        <source>正常选择模式</source>
        <translation>Normal Selection</translation>
    </message>
    <message>
        <source>列选择模式</source>
        <translation>Column Selection</translation>
    </message>
    <message>
        <source>行选择模式</source>
        <translation>Line Selection</translation>
    </message>
    <message>
        <source>只读</source>
        <translation>Read Only</translation>
    </message>
    <message>
        <source>查找(&amp;F)...</source>
        <translation>&amp;Find...</translation>
    </message>
    <message>
        <source>查找下一个</source>
        <translation>Find Next</translation>
    </message>
    <message>
        <source>查找上一个</source>
        <translation>Find Previous</translation>
    </message>
    <message>
        <source>查找下一个单词</source>
        <translation>Find Next Word</translation>
    </message>
    <message>
        <source>查找上一个单词</source>
        <translation>Find Previous Word</translation>
    </message>
    <message>
        <source>替换(&amp;R)...</source>
        <translation>&amp;Replace...</translation>
    </message>
    <message>
        <source>替换下一个</source>
        <translation>Replace Next</translation>
    </message>
    <message>
        <source>替换上一个</source>
        <translation>Replace Previous</translation>
    </message>
    <message>
        <source>清除所有书签</source>
        <translation>Clear All Bookmarks</translation>
    </message>
    <message>
        <source>跳转(&amp;G)...</source>
        <translation>&amp;Go to Line...</translation>
    </message>
    <message>
        <source>跳转到上次修改处</source>
        <translation>Go to Last Change</translation>
    </message>
    <message>
        <source>匹配跳转</source>
        <translation>Go to Matching Bracket</translation>
    </message>
    <message>
        <source>拼写检查</source>
        <translation>Spell Check</translation>
    </message>
    <message>
        <source>拼写检查选项...</source>
        <translation>Spelling Options...</translation>
    </message>
    <message>
        <source>切换高亮语法(&amp;H)...</source>
        <translation>Choose &amp;Highlighter...</translation>
    </message>
    <message>
        <source>编辑器选项(&amp;E)...</source>
        <translation>&amp;Editor Options...</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Complete Word</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>代码折叠</source>
        <translation>Code Folding</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>导出到RTF</source>
        <translation>Export to RTF</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>全部选择</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>关闭文档</source>
        <translation>Close Document</translation>
    </message>
    <message>
        <source>书签%1</source>
        <translation>Bookmark %1</translation>
    </message>
    <message>
        <source>切换书签</source>
        <translation>Toggle Bookmark</translation>
    </message>
    <message>
        <source>书签跳转</source>
        <translation>Go to Bookmark</translation>
    </message>
</context>
<context>
    <name>TemplatePreview</name>
    <message>
        <source>没有策略使用这个模板: 在策略中选用它才能预览。</source>
        <translation>No strategy uses this template: choose it in a strategy to preview it.</translation>
    </message>
    <message>
        <source>策略没有映射规则或模型，不能预览。</source>
        <translation>The strategy has no map rule or model: nothing to preview.</translation>
    </message>
</context>
</TS>
