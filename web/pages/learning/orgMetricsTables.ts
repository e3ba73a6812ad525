// The fixed tables of the organisation metrics page: the three visibility levels of experience and
// the seven working principles.
import type { IconName } from '../../kit/Icons';
import type { VisibilityKey } from './orgMetricsFigures';

export interface VisibilityLevel {
  key: VisibilityKey;
  tag: string;
  name: string;
  scope: string;
  icon: IconName;
  description: string;
}

export const VISIBILITY_LEVELS: readonly VisibilityLevel[] = [
  {
    key: 'l1',
    tag: 'L1',
    name: '个人记忆',
    scope: '仅本人',
    icon: 'Lock',
    description: '个人在工作对话中沉淀的经验草稿，只有创建者自己能查看与召回。',
  },
  {
    key: 'l2',
    tag: 'L2',
    name: '部门记忆',
    scope: '部门内',
    icon: 'Building',
    description: '经本人确认后升格到部门，部门成员可共享、复用彼此的有效做法。',
  },
  {
    key: 'l3',
    tag: 'L3',
    name: '企业共享',
    scope: '全员',
    icon: 'Spark',
    description: '经管理员审核的稳定经验升格为企业知识，全员可见、可被对话召回。',
  },
];

export interface OrgPrinciple {
  key: string;
  name: string;
  text: string;
  icon: IconName;
}

export const ORG_PRINCIPLES: readonly OrgPrinciple[] = [
  { key: 'P1', name: '任务即单元', text: '以任务闭环组织功能', icon: 'Flow' },
  { key: 'P2', name: '知识成资产', text: '人审沉淀全员可调用', icon: 'Book' },
  { key: 'P3', name: '可衡量前置', text: '尺子量组织级结果', icon: 'Target' },
  { key: 'P4', name: 'Looping', text: '反馈回流进入下一轮', icon: 'Refresh' },
  { key: 'P5', name: '人在判断点', text: '人审门禁不可被越过', icon: 'Check' },
  { key: 'P6', name: '补决策端', text: '显性化该不该做', icon: 'Layers' },
  { key: 'P7', name: '隔离与安全', text: '租户隔离 + 写入门禁', icon: 'Lock' },
];
