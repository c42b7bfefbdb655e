<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ConnectionStringEditor</name>
    <message>
        <source>连接字符串</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>驱动程序: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据源: %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>测试连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>驱动程序或数据源</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据库</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>密码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已连接到 %1。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法连接: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Kinds</name>
    <message>
        <source>子对象</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>子键</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>父对象</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>父键</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据字典</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>列表显示名</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关系</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关系（外键）：子对象的子键引用父对象的父键。模型设计图中的连线就是这些关系。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开始注释</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>结束注释</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标记开始</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标记结束</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模板开始标记</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模板结束标记</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模型开始</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模型结束</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>元素开始</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>元素结束</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>描述</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>规则</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>映射规则：目标语言的注释符号和模板标记，以及把属性类型代码翻译成目标类型名的属性映射。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模型</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模型：一组对象（表）和它们之间的关系。生成代码、设计图和反向工程都以模型为单位。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>显示名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>对象</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>对象：模型中的一张表或一个类，有名称、显示名称、说明和在设计图中的位置与外观。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主键</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>属性名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>类型</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>长度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>显示宽度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>属性</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>属性：对象的一列，有类型代码、长度、是否主键和显示宽度。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>类型定义</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>映射名</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>属性映射</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>属性映射：映射规则中的一张类型对照表，模板里用 map(名称) 选用。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>映射值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>映射对照表</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>映射对照表：一个属性类型代码在目标语言中的类型名。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模板</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>路径</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>策略</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>策略：用哪个模型、哪个映射规则和哪个模板生成到哪个路径。路径含 * 时每个对象生成一个文件，模板中的 [*] 换成对象名。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>工程</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>策略组：一起运行的一组策略。选中一个策略组后用主窗口的“模型映射”生成代码。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>说明</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模版</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模板：生成代码的文本模板，语言见&lt;a href=&quot;template-language.html&quot;&gt;模板语言参考&lt;/a&gt;。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>类型名</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>类型值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>类型：属性类型代码的名称表。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PaneLookup</name>
    <message>
        <source>%1 (未找到)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TApplication</name>
    <message>
        <source>错误</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TDlgModelMap</name>
    <message>
        <source>模型映射</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>映射路径：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>映射</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>映射日志</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请选择映射路径</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TDlgReserveEngineer</name>
    <message>
        <source>逆向工程</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选项</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>从数据库反向导入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>反向导入成功!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>反向导入失败!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TDlgTextEdit</name>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本编辑</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TEntityForm</name>
    <message>
        <source>添加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编辑</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>刷新</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制(包括子项)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制并追加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制并追加(包括子项)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>剪切</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>过滤</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>排序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> › </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你确定删除吗</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>和</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>或</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>升序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>降序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1文件</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Model文件 (*.vmd)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新建</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>另存为</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>退出(X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>反向工程</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模型设计</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模板编辑</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模型映射</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助主题</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开始使用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关于...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最近打开的文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>工程</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>功能</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不是普通文件: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模型文件已被另一个 Velmora 打开:
%1
(%2)

仍然打开吗?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件已经存在,你确定替换该文件吗?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>覆盖提示</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TModelForm</name>
    <message>
        <source>设计中心</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>资源</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
