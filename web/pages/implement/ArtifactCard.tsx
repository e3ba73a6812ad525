import type { ReactNode } from 'react';
import type { ProjectFiles, ProjectReport, UiQualityReport } from '../../api/zaqProject';
import { Icons } from '../../kit/Icons';
import { LoadFailedLine } from '../../kit/LoadFailedLine';
import { cutText } from '../../lib/cutText';
import { uniqueKeys } from '../../lib/rowKeys';
import { OneLine } from '../../kit/OneLine';
import { ReportSection, UiQualitySection } from './ReportSections';
import { cardStyle, dimStyle, headingStyle, successStyle } from './widgetStyles';

interface ArtifactCardProps {
  projectId: string;
  files: ProjectFiles | null;
  openPath: string;
  /** The open file's text; undefined while it is being read. */
  openContent: string | undefined;
  onOpenFile: (path: string) => void;
  report: ProjectReport | null;
  uiQuality: UiQualityReport | null;
  members: ReactNode;
  proposed: boolean;
  onPropose: () => void;
}

/** The most of a file's text the preview draws: it is a preview, not the whole file. */
const PREVIEW_LIMIT = 20_000;

function FileList({ files, onOpenFile }: { files: ProjectFiles; onOpenFile: (path: string) => void }) {
  const paths = files.files;
  const keys = uniqueKeys(paths);
  return (
    <div data-testid="project-files">
      <div style={headingStyle}>
        产物清单 <span style={dimStyle}>（路径经后端白名单过滤）</span>
      </div>
      {paths.length === 0 ? (
        <div style={dimStyle}>已接单，正在等待 ZAQ 首个真实产物（连接状态见上方时间线）。</div>
      ) : (
        <div style={{ display: 'flex', flexWrap: 'wrap', gap: 6 }}>
          {paths.map((path, index) => (
            <button
              key={keys[index]}
              type="button"
              className="btn btn-sm"
              style={{ maxWidth: '100%' }}
              onClick={() => onOpenFile(path)}
            >
              <span className="cut" title={cutText(path)}>
                {cutText(path)}
              </span>
            </button>
          ))}
        </div>
      )}
      <LoadFailedLine failed={!files.ok} />
    </div>
  );
}

/** What the project produced: files with a preview, the machine report, UI checks and the team. */
export function ArtifactCard(props: ArtifactCardProps) {
  const { projectId, files, openPath, openContent, report, uiQuality, proposed } = props;
  return (
    <section className="card" style={cardStyle} data-testid="artifact-card">
      <div style={{ display: 'flex', alignItems: 'center', gap: 8, minWidth: 0 }}>
        <b>产物详情</b>
        <OneLine as="code" placeholder="—" text={projectId} style={dimStyle} />
      </div>
      <div style={{ ...dimStyle, marginTop: 4 }}>
        主脑 ZAQ 真实写文件 + 跑测试的结果；执行进度见上方时间线，本报告仅机器判据候选。
      </div>
      {files && <FileList files={files} onOpenFile={props.onOpenFile} />}
      {openPath && (
        <div data-testid="file-preview">
          <div style={headingStyle} className="wrap-any">
            文件预览：<code>{cutText(openPath)}</code>
          </div>
          {openContent === undefined ? (
            <div style={dimStyle}>正在读取文件…</div>
          ) : (
            <pre
              className="wrap-any"
              style={{ whiteSpace: 'pre-wrap', maxHeight: 260, overflow: 'auto', margin: 0, fontSize: 12 }}
            >
              {cutText(openContent, PREVIEW_LIMIT)}
            </pre>
          )}
        </div>
      )}
      {report && <ReportSection report={report} />}
      {uiQuality && <UiQualitySection quality={uiQuality} />}
      {props.members}
      {report?.pass === true && !proposed && (
        <button
          type="button"
          className="btn btn-primary btn-sm"
          style={{ marginTop: 10 }}
          onClick={props.onPropose}
        >
          <Icons.Spark size={14} /> 沉淀为经验候选
        </button>
      )}
      {proposed && (
        <div style={{ ...successStyle, marginTop: 10 }}>
          候选已生成。请在「记忆中心」人审通过后，才会晋升为组织资产（P5 门禁）。
        </div>
      )}
    </section>
  );
}
