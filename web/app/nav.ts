import type { IconName } from '../kit/Icons';

export type PageKey =
  | 'demands'
  | 'visual'
  | 'knowledge'
  | 'tasks'
  | 'memory'
  | 'metrics'
  | 'loops'
  | 'brain'
  | 'governance'
  | 'feedback'
  | 'changelog'
  | 'tenant-admin'
  | 'platform-admin'
  | 'flow'
  | 'implement';

export type AdminRole = 'tenant_admin' | 'platform_admin';

/** One sidebar entry; its label is also the top bar's title for the page. */
export interface NavItem {
  key: PageKey;
  label: string;
  icon: IconName;
  desc: string;
  minRole?: AdminRole;
}

export const NAV_ITEMS: readonly NavItem[] = [
  { key: 'demands', label: '需求管理', icon: 'Doc', desc: '起名 · 邀请 · 讨论 · 实现' },
  { key: 'visual', label: '执行可视化', icon: 'Flow', desc: '组织架构 + 进度' },
  { key: 'knowledge', label: '知识库', icon: 'Book', desc: '企业知识与问答' },
  { key: 'tasks', label: 'ZAQ 任务', icon: 'List', desc: '任务与验收标准' },
  { key: 'memory', label: '记忆中心', icon: 'Spark', desc: '越用越聪明' },
  { key: 'metrics', label: '组织度量', icon: 'Target', desc: '可衡量 · 看板' },
  { key: 'loops', label: 'Loop 网络', icon: 'Refresh', desc: '组织学习曲线' },
  { key: 'brain', label: '澄枢协同', icon: 'Spark', desc: '大小脑 · 能力发现' },
  { key: 'governance', label: '治理与成长', icon: 'Lock', desc: '预算 · 沙箱 · 门禁 · Loop' },
  { key: 'feedback', label: '问题反馈', icon: 'Chat', desc: '文字+图片 · 状态可追' },
  { key: 'changelog', label: '更新日志', icon: 'Info', desc: '每个版本改了什么' },
  {
    key: 'tenant-admin',
    label: '企业管理',
    icon: 'Building',
    desc: '部门 · 员工 · 邀请码',
    minRole: 'tenant_admin',
  },
  {
    key: 'platform-admin',
    label: '平台管理',
    icon: 'Building',
    desc: '企业 · 全局 · 角色',
    minRole: 'platform_admin',
  },
];

/** Titles of the pages reached only through the hand-over callbacks. */
export const HIDDEN_PAGE_TITLES: Partial<Record<PageKey, string>> = {
  flow: '需求澄清',
  implement: '需求实现',
};

export function getRoleRank(role: string | null | undefined): number {
  if (role === 'platform_admin') return 2;
  return role === 'tenant_admin' ? 1 : 0;
}

export function visibleNavItems(role: string | null | undefined): NavItem[] {
  const rank = getRoleRank(role);
  return NAV_ITEMS.filter((item) => !item.minRole || getRoleRank(item.minRole) <= rank);
}

/** The page a user of this role may stay on: an administration page above the role gives "demands". */
export function guardPage(page: PageKey, role: string | null | undefined): PageKey {
  const rank = getRoleRank(role);
  if ((page === 'platform-admin' && rank < 2) || (page === 'tenant-admin' && rank < 1)) return 'demands';
  return page;
}

export function pageTitle(page: PageKey): string {
  return NAV_ITEMS.find((item) => item.key === page)?.label ?? HIDDEN_PAGE_TITLES[page] ?? '';
}
