0{% set o = object("Customer") %}{{ comment("x") }}
{% for p in o.properties if not p.IsPrimary %}
  {{ loop.index }} {{ p.PropertyName | pascal }} {{ p.type | default("object") }} {{ p | map("Java") }}
{% else %}none{% endfor %}