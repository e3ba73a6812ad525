// The interview documents behind the three document gates and the labels of their fields.
import type { ArtifactKind } from '../../api/interview';
import { ownEntry } from '../../lib/readers';

/** The artifact kind of a workflow stage index; other stages have none. */
export const ARTIFACT_KIND_BY_STAGE: Readonly<Partial<Record<number, ArtifactKind>>> = {
  1: 'requirements_report',
  2: 'solution',
  3: 'task_list',
};

export const ARTIFACT_FIELD_LABELS: Readonly<Record<string, string>> = {
  title: '标题',
  problem: '问题现状',
  goal: '期望目标',
  scenario: '触发场景',
  job_story: '用户任务故事',
  jobs: '用户任务',
  requirements: '需求条目',
  constraints: '约束条件',
  acceptance: '验收标准',
  scope: '范围边界',
  open_questions: '未决问题',
  statement: '描述',
  solution: '方案',
  architecture: '技术架构',
  design: '关键设计',
  deliverables: '交付物',
  tasks: '任务',
  criteria: '验收标准',
  priority: '优先级',
  status: '状态',
  rationale: '依据',
  evidence: '证据',
  source_quote: '用户原话',
  acceptance_criteria: '验收标准',
  id: '编号',
  slot: '关注点',
};

export const artifactFieldLabel = (key: string): string => ownEntry(ARTIFACT_FIELD_LABELS, key) ?? key;

/** The document headings of the three document stages. */
export const ARTIFACT_HEADINGS: Readonly<Record<string, string>> = {
  requirement: '需求方案（访谈实录生成）',
  solution: '解决方案（基于需求方案生成）',
  tasks: '任务清单与验收标准（基于解决方案生成）',
};
