// The colleagues of an enterprise, by department: a fixed staff per enterprise plus everyone of that
// enterprise who has signed in.

const STAFF = [
  { key: 'zhangwei', display_name: '张伟', department: '产品部', role: 'member' },
  { key: 'lina', display_name: '李娜', department: '产品部', role: 'member' },
  { key: 'wangqiang', display_name: '王强', department: '研发部', role: 'tenant_admin' },
  { key: 'zhaomin', display_name: '赵敏', department: '研发部', role: 'member' },
  { key: 'chenjing', display_name: '陈静', department: '', role: 'member' },
];

export function colleaguesOf(context, enterpriseId, signedInUser) {
  const members = new Map(
    STAFF.map(({ key, ...member }) => [
      `${enterpriseId}-${key}`,
      { user_id: `${enterpriseId}-${key}`, ...member, active: 1 },
    ]),
  );
  for (const token of context.sessions.keys()) {
    const user = signedInUser(context, token);
    if (user?.enterprise_id === enterpriseId && user.user_id && !members.has(user.user_id)) {
      const { user_id, display_name, department, role } = user;
      members.set(user_id, { user_id, display_name, department, role, active: 1 });
    }
  }
  return [...members.values()];
}
