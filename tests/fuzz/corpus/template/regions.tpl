1<Model>
CREATE TABLE $(ObjectName | snake) (
<Element>
  $(PropertyName | snake)<% if IsPrimary %> PRIMARY KEY<% endif %>$( "," if 1 else "" )
</Element>
);
</Model>