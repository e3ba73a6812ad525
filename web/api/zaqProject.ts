// The ZAQ execution role of the central brain: previewing and submitting an implementation goal,
// then the project's files, checks, report and audit trail, and proposing what it taught as an
// experience. Every operation answers its fallback record instead of raising; 2xx bodies pass
// through unchanged, also when they report `ok` false with their own reason.
import { enc, jsonBody, withFallback } from './conventions';
import { fetchApi } from './request';

export type Engine = 'engine_b_codegen' | 'engine_a_lowcode' | 'engine_c_brick';

export interface GoalPreview {
  ok: boolean;
  reason?: string;
  engine?: Engine | string;
  classification?: { low_confidence: boolean; matched: string; why: string };
  steps?: string[];
  acceptance?: string[];
  files?: { path: string; action: string; reason: string }[];
  token_budget?: { estimated_tokens: number; max_tokens: number; note: string };
  honesty?: string;
  /** False when the engine cannot take submissions yet. */
  submittable?: boolean;
}

export interface GoalSubmission {
  ok: boolean;
  pid?: string;
  reason?: string;
}

export interface ProjectFiles {
  ok: boolean;
  pid?: string;
  files?: string[];
  reason?: string;
}

export interface ProjectFileContent {
  ok: boolean;
  content?: string;
  reason?: string;
}

export interface UiQualityCheck {
  criterion: string;
  /** true, false, or any other value while the check cannot be decided. */
  ok: unknown;
  evidence?: string;
}

export interface UiQualityReport {
  ok: boolean;
  applicable?: boolean;
  pass?: boolean;
  determinate?: number;
  failed?: number;
  checks?: UiQualityCheck[];
  honesty?: string;
  reason?: string;
}

export interface ProjectReport {
  ok: boolean;
  pid?: string;
  /** null while no verdict exists. */
  pass?: boolean | null;
  checks?: { criterion: string; ok: boolean }[];
  honesty?: string;
  reason?: string;
}

export interface BrainAuditEntry {
  created_at: string;
  action: string;
  resource: string;
  detail: string;
}

export interface BrainAudit {
  ok: boolean;
  entries?: BrainAuditEntry[];
  reason?: string;
}

export interface ProposalAnswer {
  ok: boolean;
  reason?: string;
}

const ZAQ = '/api/v1/vra/brain/zaq';
const projectPath = (pid: string) => `${ZAQ}/projects/${enc(pid)}`;

const get = <T>(path: string, fallback: T) =>
  withFallback(
    () => fetchApi<T>(path),
    () => fallback,
  );
const post = <T>(path: string, body: unknown, fallback: T) =>
  withFallback(
    () => fetchApi<T>(path, { method: 'POST', body: jsonBody(body) }),
    () => fallback,
  );

const goalBody = (sessionId: string, goal: string, maxTasks: number, engineHint: string) => ({
  session_id: sessionId,
  goal,
  max_tasks: maxTasks,
  engine_hint: engineHint,
});

/** A dry run: the blueprint the platform would build for the goal. */
export const previewBrainGoal = (sessionId: string, goal: string, maxTasks = 4, engineHint = '') =>
  post<GoalPreview>(`${ZAQ}/goals/preview`, goalBody(sessionId, goal, maxTasks, engineHint), {
    ok: false,
    reason: '预览失败：请检查后端连接',
  });

export const submitBrainGoal = (sessionId: string, goal: string, maxTasks = 4, engineHint = '') =>
  post<GoalSubmission>(`${ZAQ}/goals`, goalBody(sessionId, goal, maxTasks, engineHint), {
    ok: false,
    reason: '提交失败：请检查会话与后端连接',
  });

export const listProjectFiles = (pid: string) =>
  get<ProjectFiles>(`${projectPath(pid)}/files`, { ok: false, pid, files: [], reason: '产物清单暂不可用' });

export const getProjectFile = (pid: string, path: string) =>
  get<ProjectFileContent>(`${projectPath(pid)}/file?path=${enc(path)}`, {
    ok: false,
    content: '',
    reason: '读取失败',
  });

export const getProjectUiQuality = (pid: string) =>
  get<UiQualityReport>(`${projectPath(pid)}/ui-quality`, { ok: false, reason: 'UI 质量验收暂不可用' });

export const getProjectReport = (pid: string) =>
  get<ProjectReport>(`${projectPath(pid)}/report`, {
    ok: false,
    pid,
    pass: null,
    checks: [],
    honesty: '',
    reason: '报告暂不可用',
  });

export const getBrainAudit = (limit = 50) =>
  get<BrainAudit>(`${ZAQ}/audit?limit=${enc(limit)}`, { ok: false, entries: [], reason: '审计暂不可用' });

export const proposeBrainExperience = (pid: string, situation: string, action: string) =>
  post<ProposalAnswer>(
    `${ZAQ}/experiences/propose`,
    { pid, situation, action },
    { ok: false, reason: '候选生成失败' },
  );
